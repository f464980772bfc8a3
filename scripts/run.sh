#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. The firm's database lives in the
# user's data folder (qh_install --where tells it: ~/.local/share/青禾仓库管理/db1.mdb on Linux),
# never in build/, so a rebuild or a clean cannot touch it. The first run writes it there (printing
# the initial login once) and points the program at it through app.txt beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
bin=build/src/app
if [ ! -f "$bin/app.txt" ]; then
    db=$(build/tools/installer/qh_install --where)
    if [ ! -f "$db" ]; then
        if [ -f "$bin/db1.mdb" ]; then
            # A database an earlier run left in the build folder moves out of harm's way.
            mkdir -p "$(dirname "$db")"
            chmod 700 "$(dirname "$db")"
            mv "$bin/db1.mdb" "$db"
            echo "已把数据库从 $bin/db1.mdb 移到 $db"
        else
            build/tools/installer/qh_install "$db"
        fi
    fi
    printf '%s;\r\n' "$db" > "$bin/app.txt.new"
    mv "$bin/app.txt.new" "$bin/app.txt"
    echo "数据库位置：$db"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "没有图形显示（DISPLAY 未设置），无法打开程序窗口。请在桌面环境中运行，或用 xvfb-run $0。" >&2
    exit 1
fi
exec "$bin/qinghe"
