#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class MDIForm1;

// The login window "登录": the first window of the program.
class Fdl : public QWidget {
    Q_OBJECT
public:
    explicit Fdl(QWidget* parent = nullptr);

    QLineEdit* Text1; // code
    QLineEdit* Text2; // password
    QPushButton* Command1; // 登录
    QPushButton* Command2; // 退出
    QPushButton* Command3; // 网

    // The login check; returns the opened main window on success.
    MDIForm1* login();
    // The database-location picker.
    void pickDatabase();
};
