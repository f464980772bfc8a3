#pragma once

#include "common/windows/child_window.h"

class GridWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct TemplateRowEntry;

// 打印设置: the print template designer. The boxes of one template row inside a frame, the
// buttons beside them, the template list at the upper right and the rows of the template shown
// below. Rows are saved, replaced and deleted one at a time.
class Fbddy : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbddy(QWidget* parent = nullptr);

    QComboBox* Combo1[4];    // 0 单据名称, 1 字体, 2 字型, 3 字号
    QComboBox* Combo2;       // 打印内容: the printable items of the kind
    // 0 打印名称, 1 整体横距, 2 整体纵距, 3 开始横距, 4 开始纵距, 5 结束横距, 6 结束纵距,
    // 7 固定字符, 8 直线宽度, 9 表体行数, 10 序号
    QLineEdit* Text1[11];
    QLabel* Label1[11];      // the caption of Text1(i)
    QCheckBox* Check1[4];    // 0 默认, 1 表体, 2 数字, 3 直线
    QFrame* Frame1;          // the frame around the boxes
    QPushButton* Command1;   // 保 存
    QPushButton* Command2;   // 删 除
    QPushButton* Command3;   // 导 出
    QPushButton* Command5;   // 退出
    QListWidget* List1;      // templates: kind "--" name
    GridWidget* MSH1;        // rows of the template shown

protected:
    void closingWork() override;

private:
    void buildControls();
    void arrangeControls();
    void load();
    void LoadTemplateList();
    void ShowTemplateRows(const QString& kind, const QString& name);
    void fillPrintItems(const QString& kind);
    void showFixedTextBox(bool shown);
    void showLineBoxes();
    TemplateRowEntry entry() const;
    // After a save or a delete: 序号 and 固定字符 empty, the line's end point and width "0".
    void clearForNextRow();
    void save();
    void deleteRow();
    void loadGridRow(int row);
    // The boxes the Enter key moves along, in order.
    QList<QWidget*> enterChain() const;
};
