#pragma once

#include <QFormLayout>
#include <QLabel>

namespace kvoro {

// A box with its caption as buddy; its accessible name is the caption without the colon.
inline void addLabelledRow(QFormLayout* layout, QWidget* box, const char* objectName, const QString& caption)
{
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
    auto* label = new QLabel(caption, layout->parentWidget());
    label->setBuddy(box);
    layout->addRow(label, box);
}

} // namespace kvoro
