#pragma once

#include "app/environment/BackgroundSettings.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <functional>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace kvoro {

class EnvironmentHost;

// "Pozadí aplikace Kvoro Dorudur*": a borderless window over the whole screen, kept directly
// behind the application's windows, painting the gradient and picture of [Pozadi].
class TaPozadiForm : public QWidget
{
    Q_OBJECT
public:
    explicit TaPozadiForm(EnvironmentHost& host);
    ~TaPozadiForm() override;

    // Re-reads [Pozadi] and repaints; a picture that cannot be loaded is forgotten.
    void applySettings();
    const BackgroundSettings& settings() const { return m_settings; }
    const QImage& picture() const { return m_picture; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void coverScreen();

    EnvironmentHost& m_host;
    BackgroundSettings m_settings;
    QImage m_picture;
};

// "Nastavení pozadí": picture, its layout and the gradient colours.
class TaPozadiSettingsForm : public QDialog
{
    Q_OBJECT
public:
    // `apply` re-applies the written keys to the background window.
    TaPozadiSettingsForm(EnvironmentHost& host, std::function<void()> apply, QWidget* parent = nullptr);

    // "Použít": writes [Pozadi] and re-applies; false when the file could not be written.
    bool use();

private:
    void browse();
    void chooseColor(QColor& color, QPushButton* button);
    void showColor(QPushButton* button, const QColor& color);

    EnvironmentHost& m_host;
    std::function<void()> m_apply;
    BackgroundSettings m_settings;
    QLineEdit* m_picture;
    QRadioButton* m_naStred;
    QRadioButton* m_vedleSebe;
    QRadioButton* m_roztahnout;
    QPushButton* m_begin;
    QPushButton* m_end;
};

} // namespace kvoro
