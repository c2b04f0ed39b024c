#pragma once
#include <QObject>

class QWidget;

namespace zev::overlay {

// The two cover panels over the run display and the operator's choice that
// moves them. Only the keys that apply the choice move them; the choice alone
// changes nothing on screen.
class TimesCovers
{
    Q_GADGET
public:
    // The "S"/"N" choice of the feed: Yes shows the times (covers down), No
    // hides them (covers up). Unset until the first choice; never unset again.
    enum class ShowTimes { Unset, Yes, No };
    Q_ENUM(ShowTimes)

    explicit TimesCovers(const QWidget *window);

    ShowTimes showTimes() const { return m_showTimes; }
    void setShowTimes(ShowTimes choice) { m_showTimes = choice; }

    // Down for Yes, up for No, untouched while unset.
    void applyRule();
    // Up if the choice is No; a finished time never takes them down.
    void putUpIfChosen();
    // Down whatever the choice: the 201 m time is always shown.
    void takeDown();

private:
    void setIfChosen(ShowTimes choice, bool up);

    QWidget *const m_coverA;
    QWidget *const m_coverB;
    ShowTimes m_showTimes = ShowTimes::Unset;
};

} // namespace zev::overlay
