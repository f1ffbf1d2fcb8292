#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QMenu;
class QToolBar;
class QWidget;

namespace kvoro {

class IniFile;

// Named window layouts of one form: a combo box of saved layouts and a menu button at the end
// of a list's toolbar. A layout keeps the window's state and geometry, splitter sizes, the
// active pages and the grid layouts, in USER_SETTINGS/<form file> of the user's folder.
class TWindowsSettingsManager : public QObject
{
    Q_OBJECT
public:
    TWindowsSettingsManager(QWidget* form, QToolBar* toolBar);

    using CustomValues = std::function<void(bool save, const std::function<void(const QString&, const QString&)>& write,
                                            const std::function<QString(const QString&)>& read)>;
    // Extra values the form stores with each layout (section <id>_custom).
    void setCustomCallback(CustomValues callback) { m_custom = std::move(callback); }

    QComboBox* comboBox() const { return m_combo; }
    QMenu* menu() const { return m_menu; }
    // The identifiers (file order) and display names of the saved layouts.
    QList<QPair<QString, QString>> layouts() const;

    // Menu commands; the two with names ask for them through the dialog service.
    bool saveNew();
    bool overwriteSelected();
    bool renameSelected();
    bool removeSelected();
    bool load(const QString& identifier);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString filePath() const;
    void reloadCombo(const QString& select = {});
    QString selectedIdentifier() const;
    void saveUnder(const QString& identifier, IniFile& ini);
    void updateMenu();

    QWidget* m_form;
    QComboBox* m_combo;
    QMenu* m_menu;
    CustomValues m_custom;
    bool m_comboFilled = false;
};

} // namespace kvoro
