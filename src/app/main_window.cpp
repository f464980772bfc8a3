/*
 * Implements the MDI main window: menus are built from the menu table, and each menu item opens
 * its child window through the window registry, with at most one frame per item, tracked in open_.
 * The constructor builds the menus with every rights-gated item hidden; load() later shows the
 * allowed ones, sets the caption and reseeds empty tables. Callbacks published through shell() let
 * other code change the caption, close this window or open a window, and the destructor clears
 * them. F10, or Alt pressed and released alone, opens the menu bar.
 */
#include "app/main_window.h"

#include "app/main_window_load.h"
#include "app/menu_table.h"
#include "app/window_registry.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/parameters.h"
#include "common/windows/child_window.h"
#include "common/windows/prompt.h"
#include "common/windows/shell.h"
#include "common/windows/keyboard_entry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QShortcut>

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("仓库管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    mdi_->setBackground(palette().brush(QPalette::Dark));
    // A fixed dialog-like window opened over a maximised one keeps its own size.
    mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(mdi_);
    resize(1024, 720);
    buildMenus();

    installKeyboardEntry();
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // As a window shortcut, F10 works while the main window or any child inside it has the focus.
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, &MDIForm1::openMenuBar);
    // Alt alone is watched wherever the focus is. Some styles only highlight the first menu title
    // on Alt, which a user hardly sees: here it opens the menu as F10 does.
    qApp->installEventFilter(this);

    // The shell callbacks can outlive this window; the QPointer becomes null once it is deleted,
    // so a late call does nothing.
    QPointer<MDIForm1> self(this);
    shell().setCaption = [self](const QString& caption) {
        if (self)
            self->setWindowTitle(caption);
    };
    shell().closeMainWindow = [self] {
        if (self)
            self->close();
    };
    shell().showWindow = [self](const QString& menuItem) -> ChildWindow* {
        return self ? self->showWindow(menuItem) : nullptr;
    };
}

MDIForm1::~MDIForm1()
{
    // Child frames are destroyed after this object's members: stop them reporting back.
    for (QMdiSubWindow* frame : std::as_const(open_))
        disconnect(frame, nullptr, this, nullptr);
    // Emptied so that no caller reaches a deleted main window through the shell.
    shell().setCaption = nullptr;
    shell().closeMainWindow = nullptr;
    shell().showWindow = nullptr;
}

void MDIForm1::buildMenus()
{
    // The top menus are made first so that each entry can find its menu by name.
    for (const TopMenu& t : topMenus()) {
        QMenu* menu = menuBar()->addMenu(t.caption);
        menu->setObjectName(t.name);
        menus_.insert(t.name, menu);
    }
    const QSet<QString> gated = rightsGatedItems();
    for (const MenuEntry& e : menuEntries()) {
        QMenu* menu = menus_.value(e.top);
        // An entry with an empty name stands for a separator.
        if (e.name.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(e.caption);
        action->setObjectName(e.name);
        // Items with no window factory still appear in the menu but are greyed out.
        action->setEnabled(bool(windowFactory(e.name)));
        // Until the load has applied the rights, the items they can hide stay hidden.
        action->setVisible(!gated.contains(e.name));
        const QString name = e.name;
        connect(action, &QAction::triggered, this, [this, name] { showWindow(name); });
        actions_.insert(e.name, action);
    }
}

bool MDIForm1::load()
{
    // The geometry is set to the available area before maximising, so the window also has that
    // size when it is restored.
    if (const QScreen* screen = this->screen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    try {
        Db db;
        loadLoginParameters(db);
        // Without a text4 row in bdcombo, the caption set in the constructor stays.
        if (const auto caption = db.scalar(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? LIMIT 1"),
                                           {QStringLiteral("text4")}))
            setWindowTitle(*caption);
        reseedEmptyCoreTables(db);
        const QSet<QString> hidden = hiddenMenuItems(db);
        // Every gated item is set here, so the ones not hidden become visible; on a database
        // failure they stay hidden.
        for (const QString& item : rightsGatedItems())
            actions_.value(item)->setVisible(!hidden.contains(item));
        return true;
    } catch (const DbError& e) {
        Prompt::failure(e.description(), this);
        return false;
    }
}

void MDIForm1::HideDeniedMenu(const QString& path)
{
    // An empty or unknown item finds no action, and nothing changes.
    const QString item = menuItemForPath(path);
    if (QAction* a = actions_.value(item))
        a->setVisible(false);
}

ChildWindow* MDIForm1::showWindow(const QString& menuItem)
{
    // An item already open is brought forward instead of being opened a second time; the result is
    // null if its widget is not a ChildWindow.
    if (QMdiSubWindow* frame = open_.value(menuItem)) {
        mdi_->setActiveSubWindow(frame);
        frame->raise();
        return qobject_cast<ChildWindow*>(frame->widget());
    }
    const auto factory = windowFactory(menuItem);
    if (!factory)
        return nullptr;
    ChildWindow* window = factory();
    QMdiSubWindow* frame = mdi_->addSubWindow(window);
    // Closing the frame deletes it, and its destroyed signal removes the item from open_, so the
    // next request creates a new window.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A transparent 16x16 icon replaces the default icon in the frame's title bar.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    frame->setWindowIcon(QIcon(blank));
    // A fixed frame has no minimise or maximise buttons and is locked at the size its contents ask
    // for.
    if (window->fixedFrame()) {
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        frame->adjustSize();
        frame->setFixedSize(frame->size());
    }
    open_.insert(menuItem, frame);
    connect(frame, &QObject::destroyed, this, [this, menuItem] { open_.remove(menuItem); });
    if (window->startsMaximized())
        frame->showMaximized();
    else
        frame->show();
    // The focus is set after show, once the window's widgets can take it.
    window->focusFirstBox();
    return window;
}

void MDIForm1::openMenuBar()
{
    // Nothing opens while a popup or a modal dialog is up.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    // Hidden or disabled top menus are skipped, so the first one a user can reach is opened.
    for (QAction* menu : menuBar()->actions()) {
        if (menu->isVisible() && menu->isEnabled()) {
            menuBar()->setActiveAction(menu);
            return;
        }
    }
}

// Tracks whether Alt went down and up with nothing in between. Alt down then Alt up opens the menu
// bar; Alt down, another key, then Alt up does not, because the other key clears the flag. An
// auto-repeated Alt press does not set the flag again.
bool MDIForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt) {
            if (!key->isAutoRepeat())
                altAlone_ = true;
        } else {
            altAlone_ = false;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && altAlone_ && !key->isAutoRepeat()) {
            altAlone_ = false;
            // Only when the main window itself is active, not a dialog over it, and no popup is
            // open; the release is then consumed.
            if (QApplication::activeWindow() == this && !QApplication::activePopupWidget()) {
                openMenuBar();
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    // Alt+Tab to another program: its release, seen on coming back, opens nothing.
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
        altAlone_ = false;
        break;
    default:
        break;
    }
    // Every event, whether watched or not, is still passed on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // Every child window closes first and runs its own closing work.
    for (QMdiSubWindow* frame : mdi_->subWindowList())
        frame->close();
    // The close is accepted after the child frames have been asked to close.
    event->accept();
}
