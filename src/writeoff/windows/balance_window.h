/*
 * Declares the 核销余额查询 child window: a heading label, a frame with two radio buttons, a check box,
 * two line edits, four combo boxes, four buttons and one grid, all public members. search and
 * exportGrid serve 查 询 and 导 出. layoutCode gives the fixed key fywwlye, and closingWork overrides
 * ChildWindow's closing hook.
 */
#pragma once

#include "common/windows/child_window.h"

class GridWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// 核销余额查询: issue or receipt lines with what is still outstanding on them.
class Fywwlye : public ChildWindow {
    Q_OBJECT
public:
    explicit Fywwlye(QWidget* parent = nullptr);

    static QString layoutCode() { return QStringLiteral("fywwlye"); }

    void search();      // 查 询
    void exportGrid();  // 导 出
    void FillDocTypeCombo(const QString& kindText);
    void InitBalanceGrid(const QString& kindText);

    QLabel* Label1_6 = nullptr; // Label1(6), the heading
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text1[2] = {};
    QComboBox* Combo1[4] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    GridWidget* MSH1 = nullptr;

protected:
    void closingWork() override;

private:
    void load();
};
