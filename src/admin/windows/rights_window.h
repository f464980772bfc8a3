#pragma once

#include "admin/rights_cascade.h"
#include "common/windows/child_window.h"

#include <QTreeWidget>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The rights tree. A click on a node's check box turns that box alone: the selection stays where
// the last click on a caption put it, since the spreading follows the selected node.
class RightsTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit RightsTree(QWidget* parent = nullptr);

    // Where an item's check box is drawn, in viewport coordinates.
    QRect checkBoxRect(QTreeWidgetItem* item) const;

signals:
    void treeDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* checkBoxAt(const QPoint& pos) const;
    // A left click on a check box turns it, and nothing else happens; false elsewhere.
    bool turnBoxAt(QMouseEvent* event);
    bool swallowRelease_ = false;
};

// 权限管理
class Fbdpw : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdpw(QWidget* parent = nullptr);

    QListWidget* List1;   // codes of the users who are not disabled
    QLineEdit* Text3;     // 用户编码：
    QLineEdit* Text1;     // 用户名称：
    QLabel* Label2;       // hidden: the chosen user's key
    RightsTree* TreeView1;
    QPushButton* Command2; // 保 存
    QPushButton* Command5; // 退  出
    QGroupBox* Frame1;     // tips

    // The node of an index (1..34).
    QTreeWidgetItem* node(int index) const { return nodes_.at(size_t(index)); }
    RightsTicks ticks() const;

protected:
    bool maximizesOnActivation() const override { return true; }

private:
    void buildTree();
    void setTicks(const RightsTicks& ticks);
    void chooseUser(const QString& code);
    void tickChanged(QTreeWidgetItem* item);
    void collapseSelectedSubtree();
    void save();

    std::vector<QTreeWidgetItem*> nodes_;
};
