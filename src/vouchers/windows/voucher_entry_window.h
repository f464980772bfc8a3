#pragma once

#include "common/windows/child_window.h"
#include "vouchers/stored_line_values.h"
#include "vouchers/voucher_kind.h"

#include <map>

class ColumnChooser;
class GridWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class VoucherLineEditor;
struct StoredVoucher;
struct VoucherSaveResult;
struct Outcome;

// The entry window of one voucher kind: a header (number, warehouse, counterpart, date, type,
// remark, two custom types and two custom remarks), the line grid with its editors, and the
// buttons 导 出, 显 示, 删 行, 打 印, 新 增, 保 存, 删 除, 作 废, 退 出. It shows one voucher at a
// time: a new one while Label3 is empty, a saved one whose key Label3 holds.
class VoucherEntryWindow : public ChildWindow {
    Q_OBJECT
public:
    VoucherEntryWindow(VoucherKind kind, QWidget* parent = nullptr);

    VoucherKind kind() const { return kind_; }

    QLabel* Label1;             // title: "出库单--增加" / "出库单--修改"
    QLabel* Label2[11];         // captions of the header boxes; 3 to 6 those of the custom fields
    QLabel* Label3;             // key of the voucher shown, empty for a new one
    QLabel* Label4[4];          // hidden: the keys the save looked up, and a new voucher's key
    QLineEdit* Text1[5] = {};   // 0 number, 1 and 2 custom remarks, 4 date (3 is Text1_3)
    QPlainTextEdit* Text1_3;    // Text1(3) remark, several lines
    QComboBox* Combo1[5];       // 0 type, 1 and 2 custom types, 3 counterpart, 4 warehouse
    QCheckBox* Check1;          // "新增时自动继承前一次内容"
    QPushButton* Command1;      // 新 增
    QPushButton* Command2;      // 保 存
    QPushButton* Command3;      // 删 除
    QPushButton* Command4;      // 作 废 / 取消作废
    QPushButton* Command5;      // 导 出
    QPushButton* Command6;      // 显 示
    QPushButton* Command7;      // 退 出
    QPushButton* Command8;      // 删 行
    QPushButton* Command9;      // 打 印
    QGroupBox* Frame1;          // tips
    ColumnChooser* Pic1;        // column chooser over the line grid
    VoucherLineEditor* lines;   // the line grid and its editors
    GridWidget* MSH1;
    QLineEdit* Text2;
    QComboBox* Combo2;
    GridWidget* MSF1;

    // Read at load from the kind's parameters, "0" when missing; only the save reads them.
    QString NumberRequired = QStringLiteral("0");
    QString NumberUnique = QStringLiteral("0");

    // Fills the window with a saved voucher: header boxes, the void button's caption, the lines
    // (with the stored quantity and price of each line number behind their rounded display) and
    // the title. The lists, Check1 and the flags stay as they are.
    void showStoredVoucher(const StoredVoucher& voucher, const std::map<QString, StoredLineValues>& stored = {});
    // Empties key, number, remarks and custom types and leaves one empty line; date, type,
    // counterpart and warehouse keep their values.
    void ClearVoucher();
    // "…--修改" while Label3 holds a key, else "…--增加".
    void refreshTitle();

protected:
    void closingWork() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void arrangeControls();
    void load();
    // 新 增 and the clearing after a delete: with Check1 ticked only the key and the lines go.
    void startNewVoucher();
    void newVoucher();
    void save();
    void applyRefusalFocus(const Outcome& refusal);
    void deleteShown();
    void voidShown();
    QList<QWidget*> headerBoxes() const;

    VoucherKind kind_;
    bool frameWatched_ = false;
};
