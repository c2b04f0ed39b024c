#pragma once
#include <QWidget>

namespace zev::faceoff {

// The pairing-list window: the program builds it beside the face-off screen
// and keeps it hidden.
class Round02Window : public QWidget
{
    Q_OBJECT
public:
    explicit Round02Window(QWidget *owner);
};

// The ten-row pairing list mock-up that fills the window.
QImage pairingListMockUp(QSize size);

} // namespace zev::faceoff
