#!/usr/bin/env bash
# Installs what is missing, builds, writes db1.mdb beside the program if there is none yet
# (printing the initial login once) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
bin=build/src/app
if [ ! -f "$bin/db1.mdb" ] && [ ! -f "$bin/app.txt" ]; then
    build/tools/installer/qh_install "$bin/db1.mdb"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "没有图形显示（DISPLAY 未设置），无法打开程序窗口。请在桌面环境中运行，或用 xvfb-run $0。" >&2
    exit 1
fi
exec "$bin/qinghe"
