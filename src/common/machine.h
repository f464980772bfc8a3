#pragma once

#include <QString>

// The local IPv4 address (first non-loopback one, else "127.0.0.1").
QString localIp();
// The operation log's machine text: the IP address, "  name: ", the host name.
QString machineText();
