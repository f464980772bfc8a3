/*
 * Implements the rights-management window and its tree. RightsTree turns a node's check box on a
 * left press inside the box without moving the selection, swallows the matching release, and emits
 * treeDoubleClicked for any other double click. Fbdpw lists the active user codes, builds one
 * checkable item per rightsNodes() entry into nodes_ by node index, loads a chosen user's name,
 * key and ticks, spreads each tick change through spreadTick, and saves the ticks with saveRights.
 * Every tick written from code blocks the tree's signals, so only user clicks reach tickChanged.
 */
#include "admin/windows/rights_window.h"

#include "admin/rights_records.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/operation_log.h"
#include "common/rights_tree.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// Tells where the style draws an item's check box.
class CheckBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The option arrives by value; initStyleOption adds the item's own data such as its check
    // state, and the item's widget style, or the application style when there is no widget, places
    // the check indicator inside option.rect.
    QRect checkRect(QStyleOptionViewItem option, const QModelIndex& index) const
    {
        initStyleOption(&option, index);
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
    }
};

const QString kSaveTitle = QStringLiteral("提示！");
} // namespace

RightsTree::RightsTree(QWidget* parent) : QTreeWidget(parent)
{
    // checkBoxRect static_casts itemDelegate() to CheckBoxDelegate, so the tree must keep this
    // delegate.
    setItemDelegate(new CheckBoxDelegate(this));
}

QRect RightsTree::checkBoxRect(QTreeWidgetItem* item) const
{
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The rect is the item's visual rect, so the result is in the same viewport coordinates as
    // mouse positions.
    option.rect = visualRect(index);
    return static_cast<const CheckBoxDelegate*>(itemDelegate())->checkRect(option, index);
}

QTreeWidgetItem* RightsTree::checkBoxAt(const QPoint& pos) const
{
    QTreeWidgetItem* item = itemAt(pos);
    // Only column 0 of a checkable item can hold a box; a press anywhere else gives nullptr.
    if (!item || columnAt(pos.x()) != 0 || !(item->flags() & Qt::ItemIsUserCheckable))
        return nullptr;
    return checkBoxRect(item).contains(pos) ? item : nullptr;
}

bool RightsTree::turnBoxAt(QMouseEvent* event)
{
    // Other buttons always fall through to the base handling.
    QTreeWidgetItem* item = event->button() == Qt::LeftButton ? checkBoxAt(event->position().toPoint()) : nullptr;
    if (!item)
        return false;
    // Focus is set by hand because the base press handling, which would do it, is skipped.
    setFocus(Qt::MouseFocusReason);
    // Flips between Checked and Unchecked only; a partly checked box becomes Checked. The change
    // emits itemChanged, which reaches tickChanged.
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // The release of this click is kept out of the base handling, which never saw the press.
    swallowRelease_ = true;
    event->accept();
    return true;
}

void RightsTree::mousePressEvent(QMouseEvent* event)
{
    if (!turnBoxAt(event))
        QTreeWidget::mousePressEvent(event);
}

void RightsTree::mouseReleaseEvent(QMouseEvent* event)
{
    // Consumes exactly one release after a turned box, then clears the flag.
    if (swallowRelease_) {
        swallowRelease_ = false;
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void RightsTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a quick double click on a check box turns it again.
    if (turnBoxAt(event))
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
    // Emitted after the base handling, so a double click on a caption both runs the default
    // behaviour and collapses the subtree.
    emit treeDoubleClicked();
}

Fbdpw::Fbdpw(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdpw"));
    setWindowTitle(QStringLiteral("权限管理"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    TreeView1 = new RightsTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setFrameShape(QFrame::Box);
    TreeView1->setFrameShadow(QFrame::Plain);
    TreeView1->setLineWidth(1);
    Command2 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command2"));
    Command5 = makeNamedButton(this, QStringLiteral("退  出"), QStringLiteral("Command5"));

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、双击需要修改或者分配权限的用户. "),
                            QStringLiteral("2、选择权限的过程中，先单击文字，再单击选择框."),
                            QStringLiteral("3、权限可以修改，只要保存就可以了.")});

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("用户编码："), this), 0, 0);
    boxes->addWidget(Text3, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("用户名称："), this), 1, 0);
    boxes->addWidget(Text1, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command5);
    auto* left = new QVBoxLayout;
    left->addWidget(List1, 1);
    left->addLayout(boxes);
    left->addLayout(buttons);
    left->addWidget(Frame1);
    auto* leftBox = new QWidget(this);
    leftBox->setLayout(left);
    // The left column is fixed at 300 pixels, so all extra width goes to the tree.
    leftBox->setFixedWidth(300);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftBox);
    layout->addWidget(TreeView1, 1);

    // Load.
    Frame1->setVisible(loginState().showTips());
    Text3->clear();
    Text1->clear();
    // If the connection fails the list stays empty; the tree is built either way.
    withConnection(this, [&](Db& db) { List1->addItems(activeUserCodes(db)); });
    buildTree();

    // A user is chosen by a double click on his code (or Enter on it).
    connect(List1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { chooseUser(item->text()); });
    // Only user clicks arrive here, since setTicks and buildTree block the tree's signals.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { tickChanged(item); });
    connect(TreeView1, &RightsTree::treeDoubleClicked, this, [this] { collapseSelectedSubtree(); });
    connect(Command2, &QPushButton::clicked, this, [this] { save(); });
    connect(Command5, &QPushButton::clicked, this, [this] { closeWindow(); });
}

void Fbdpw::buildTree()
{
    const QSignalBlocker block(TreeView1);
    // One slot more than there are nodes, so the node index, counted from 1, is used directly and
    // slot 0 stays empty.
    nodes_.assign(rightsNodes().size() + 1, nullptr);
    for (const RightsNode& n : rightsNodes()) {
        // A parent of 0 makes a top-level item; otherwise the parent must come earlier in
        // rightsNodes(), because its item is looked up in nodes_.
        auto* item = n.parent == 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(nodes_[size_t(n.parent)]);
        item->setText(0, n.caption);
        item->setData(0, Qt::UserRole, n.path);
        // tickChanged reads the index back from Qt::UserRole + 1 to know where spreading starts.
        item->setData(0, Qt::UserRole + 1, n.index);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        nodes_[size_t(n.index)] = item;
    }
}

RightsTicks Fbdpw::ticks() const
{
    // Starts from noRightsTicks() and fills slots 1 up to the last node, so RightsTicks must have
    // at least as many slots as nodes_.
    RightsTicks out = noRightsTicks();
    for (size_t i = 1; i < nodes_.size(); ++i)
        out[i] = nodes_[i]->checkState(0) == Qt::Checked;
    return out;
}

void Fbdpw::setTicks(const RightsTicks& ticks)
{
    const QSignalBlocker block(TreeView1);
    // Stops at the shorter of nodes_ and ticks; nodes past the end of ticks keep their current
    // state.
    for (size_t i = 1; i < nodes_.size() && i < ticks.size(); ++i)
        nodes_[i]->setCheckState(0, ticks[i] ? Qt::Checked : Qt::Unchecked);
}

void Fbdpw::chooseUser(const QString& code)
{
    // Set before the lookup; when the connection fails or the code is unknown, only this box
    // changes and the name, key and ticks stay as they were.
    Text3->setText(code);
    std::optional<ChosenRightsUser> user;
    if (!withConnection(this, [&](Db& db) { user = chooseRightsUser(db, code); }))
        return;
    if (!user) {
        Prompt::info(QStringLiteral("用户编码不存在！！"), QStringLiteral("提示！！"), this);
        return;
    }
    Text1->setText(user->name);
    Label2->setText(user->key);
    setTicks(user->ticks);
}

void Fbdpw::tickChanged(QTreeWidgetItem* item)
{
    // The spreading follows the selected node; with none selected, the node whose box turned.
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    QTreeWidgetItem* from = selected.isEmpty() ? item : selected.first();
    // spreadTick gets the whole current tick set and the start node's index, and its result is
    // written back with signals blocked, so the spreading does not set off tickChanged again.
    setTicks(spreadTick(ticks(), from->data(0, Qt::UserRole + 1).toInt()));
}

void Fbdpw::collapseSelectedSubtree()
{
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (selected.isEmpty())
        return;
    // A self-passing generic lambda recurses through all descendants and collapses each one; the
    // selected node itself stays expanded.
    auto collapse = [](auto&& self, QTreeWidgetItem* parent) -> void {
        for (int i = 0; i < parent->childCount(); ++i) {
            parent->child(i)->setExpanded(false);
            self(self, parent->child(i));
        }
    };
    collapse(collapse, selected.first());
}

void Fbdpw::save()
{
    const QString code = Text3->text();
    const QString name = Text1->text();
    const QString key = Label2->text();
    std::optional<Outcome> refusal = rightsBoxRefusal(code, name);
    // The database is reached only when the boxes pass rightsBoxRefusal; a refusal from either
    // check is shown the same way below.
    if (!refusal && !withConnection(this, [&](Db& db) { refusal = saveRights(db, code, name, key, ticks()); }))
        return;
    if (refusal) {
        showRefusal(this, *refusal);
        return;
    }
    // Only the code and name boxes are cleared; the hidden key and the ticks stay until another
    // user is chosen.
    Text3->clear();
    Text1->clear();
    Text3->setFocus();
    // This log entry carries the name, code and key, and localIp() in place of machineText().
    WriteOperationLog(QStringLiteral("权限管理--") + name + QStringLiteral("--") + code + QStringLiteral("--") + key,
                      localIp());
    Prompt::info(QStringLiteral("保存成功！"), kSaveTitle, this);
}
