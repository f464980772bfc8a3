#pragma once

#include "common/windows/child_window.h"

class GridWidget;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// 商品档案导入: reads a goods or an opening-stock workbook into the grid and saves it.
class Fbddr : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbddr(QWidget* parent = nullptr);

    QRadioButton* Option1;  // 商品档案导入
    QRadioButton* Option2;  // 期初库存导入
    QLabel* Label2;         // "文件路径:"
    QPlainTextEdit* Text1;  // the workbook's path
    QPushButton* Command3;  // "......." file dialog
    QPushButton* Command1;  // 导 入
    QPushButton* Command2;  // 保 存
    QPushButton* Command4;  // 退 出
    GridWidget* MSH1;
    QGroupBox* Frame1;      // tips
    QLabel* Label4[3];      // the three tips
    QLabel* Picture1;       // an example opening-stock sheet

private:
    void chooseFile();
    void readWorkbook();
    void save();

    QString lastChosen_; // what the file dialog returned the last time
};
