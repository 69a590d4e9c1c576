#pragma once
// The launcher's one window: a progress bar over the update run, started one second after it
// opens, once per start.

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class Form1 : public QWidget {
public:
    // The five values: ModuleFileName, Server, Port, SourcePath, LocalPath.
    explicit Form1(std::vector<std::string> arguments);

    QProgressBar& progressBar() { return ProgressBar; }
    // The exit code once the window closed: 0 after an update, 1 when Updater could not be
    // used.
    int exitCode() const { return exitCode_; }

private:
    void Timer1_Timer();

    std::vector<std::string> arguments_;
    QTimer Timer1;
    QProgressBar ProgressBar;
    QLabel Label1;
    bool started_ = false;
    int exitCode_ = 0;
};
