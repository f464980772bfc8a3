#pragma once

#include <QString>

// What every window reads after login. Set once and never reloaded while the program runs.
struct LoginState {
    QString DbPath;
    QString ConnString;
    QString CurrentUserKey;
    QString CurrentUserCode;
    QString CurrentUserName;

    // Parameter values copied at the main window's load.
    QString UnitConversion = QStringLiteral("0");
    QString ShowTips = QStringLiteral("0");
    QString AutoVoucherNumber = QStringLiteral("0");
    QString NoNegativeStock = QStringLiteral("0");
    QString RightsEnabled = QStringLiteral("0");
    QString PriceRequired = QStringLiteral("0");
    QString GoodsCodeDigits = QStringLiteral("3");
    QString DefaultQuantity = QStringLiteral("1");

    bool showTips() const;
    bool rightsEnabled() const;
};

LoginState& loginState();
