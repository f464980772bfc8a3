#pragma once

#include <QMainWindow>
#include <QMap>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class ChildWindow;

// The main window: the frame in which every child window opens. F10, or Alt pressed and released
// alone, opens its menu bar from wherever the cursor is.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The load: parameters into the login state, caption, reseed, rights gating.
    // Returns false when a database failure stopped it (the failure has been shown).
    bool load();

    QAction* menuItem(const QString& name) const { return actions_.value(name); }
    QMenu* topMenu(const QString& name) const { return menus_.value(name); }
    QMdiArea* mdiArea() const { return mdi_; }
    // Shows the window of a menu item: brings an open one forward or creates it.
    ChildWindow* showWindow(const QString& menuItem);
    void HideDeniedMenu(const QString& path);

    // Opens the first menu of the menu bar, for the arrow keys to go on from.
    void openMenuBar();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();

    QMdiArea* mdi_;
    QMap<QString, QAction*> actions_;
    QMap<QString, QMenu*> menus_;
    QMap<QString, QMdiSubWindow*> open_;
    bool altAlone_ = false; // Alt is down and no other key or button went down with it
};
