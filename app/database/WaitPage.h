#pragma once

#include "app/database/DatabaseTools.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QLayout;
class QProgressBar;

namespace kvoro {

// The page shown while a restore, a backup or a transfer runs on the user-interface thread: the
// note that it may take minutes, what is being done and a running animation. The work calls
// pump() in its loops so that the windows stay painted and answer.
class WaitPage : public QWidget
{
    Q_OBJECT
public:
    explicit WaitPage(QWidget* parent = nullptr);

    void setTitle(const QString& text);
    void setStep(const QString& text);
    void setDetail(const QString& text);
    QString step() const;
    QString detail() const;

    // Shows what is being done, starts the animation and paints at once.
    void begin(const QString& step, const QString& detail = QString());
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const;

    // Processes pending events; unless forced, at most every few tens of milliseconds, so that a
    // loop over many rows spends its time on the rows.
    void pump(bool force = false);
    // Shows every service line as the detail and processes events after it.
    ServiceProgress serviceProgress();

private:
    QLabel* m_title;
    QLabel* m_step;
    QLabel* m_detail;
    QProgressBar* m_animation;
    QElapsedTimer m_sincePump;
};

// The input page of the database windows: the fields on top, then the action button (the
// default) and "Storno" at the bottom right.
struct InputPageButtons
{
    QPushButton* run;
    QPushButton* cancel;
};
InputPageButtons layOutInputPage(QWidget* page, QLayout* fields, const QString& runCaption, const QString& runName);

} // namespace kvoro
