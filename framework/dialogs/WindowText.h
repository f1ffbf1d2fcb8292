#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace kvoro {

// Texts come with Windows line ends ("\r\n" from the error explanations and server messages);
// a window shows plain "\n".
inline QString windowText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Screen readers and outside drivers find a window or a button by the caption the user sees.
inline void setCaption(QWidget* window, const QString& caption)
{
    window->setWindowTitle(caption);
    window->setAccessibleName(caption);
}

inline void setCaption(QAbstractButton* button, const QString& caption)
{
    button->setText(caption);
    button->setAccessibleName(caption);
}

} // namespace kvoro
