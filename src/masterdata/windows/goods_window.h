#pragma once

#include "common/windows/child_window.h"

#include <QString>
#include <vector>

class ColumnChooser;
class GridWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct GoodsEntry;
struct GoodsRows;

// 商品档案
class Fbdsp : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdsp(QWidget* parent = nullptr);

    QLabel* Label1;             // "商品档案---增加" / "商品档案---修改"
    QLineEdit* Text1[11];       // Text1(0) the hidden key; (1) name … (10) 备注三
    QLabel* Label2[16] = {};    // Label2(1..15), the captions of the boxes and grid headers
    QComboBox* Combo1[5];       // (0) unit, (1) goods type, (2..4) custom types
    QLabel* Label3[2];          // hidden: the unit's and the goods type's keys of the last save
    QCheckBox* Check1;          // 停用
    QCheckBox* Check2;          // 新增时自动继承前一次内容
    QPushButton* Command7;      // 查 询
    QPushButton* Command6;      // 新 增
    QPushButton* Command1;      // 保 存
    QPushButton* Command5;      // 退 出
    QPushButton* Command2;      // 删 除
    QPushButton* Command3;      // 导 出
    QPushButton* Command4;      // 显 示
    ColumnChooser* Pic1;
    GridWidget* MSH1;
    QGroupBox* Frame1;          // tips

    void RefreshGoodsGrid();

protected:
    void closingWork() override;

private:
    void buildControls();
    void readCaptionsAndLists();
    void showRows(GoodsRows rows);
    void query();
    void loadRow(int row);
    GoodsEntry entryFromBoxes() const;
    void save();
    void deleteGoods();
    void clearAfterAction();
    void toAddMode();

    std::vector<int> unusedColumns_; // grid columns of the custom fields without a caption
    std::vector<QString> storedPrices_; // per grid data row
    QString loadedPrice_;           // the price text the last double-click put into the box
    QString storedPrice_;           // and the value that row held
};
