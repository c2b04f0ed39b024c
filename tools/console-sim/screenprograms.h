#pragma once

#include <QObject>
#include <QProcessEnvironment>

class QProcess;

// The screen programs a demo starts beside the console, with an environment that points
// them at it. They end with the tool: asked first, killed when they do not listen.
class ScreenPrograms : public QObject
{
    Q_OBJECT

public:
    explicit ScreenPrograms(const QProcessEnvironment& environment, QObject* parent = nullptr);
    ~ScreenPrograms() override;

    void start(const QString& run); // PROGRAM, or PROGRAM@X,Y to place its window
    void stopAll();

private:
    QProcessEnvironment m_environment;
    QList<QProcess*> m_programs;
};
