/*
 * Finds the machine's first non-loopback IPv4 address and joins it with the host name to make the
 * text that goes into log rows.
 */
#include "common/machine.h"

#include <QHostInfo>
#include <QNetworkInterface>

QString localIp()
{
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& a : addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString machineText() { return localIp() + QStringLiteral("  name: ") + QHostInfo::localHostName(); }
