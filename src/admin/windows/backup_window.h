#pragma once

#include "common/windows/child_window.h"

class QLineEdit;
class QPushButton;

// 数据备份恢复
class Fbdshu : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdshu(QWidget* parent = nullptr);

    QLineEdit* Text1;      // 备份路径：
    QLineEdit* Text2;      // 恢复路径：
    QPushButton* Command1; // :: for the backup path
    QPushButton* Command2; // 备份
    QPushButton* Command4; // :: for the restore path
    QPushButton* Command3; // 恢复
    QPushButton* Command5; // 数据库压缩

private:
    void pickPath(QLineEdit* box, const QString& title);
    void backup();
    void restore();
    void compact();

    QString lastChosen_; // the pickers share one dialog and its last file name
};
