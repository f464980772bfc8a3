-- Starter database of 青禾仓库管理.
-- Columns stand in their physical order: several readers take result columns by position.
-- Text compares ignoring case, as every lookup of the program expects.
-- {{INITIAL_PWD_HASH}} is replaced by the installer with the hashed initial password.

PRAGMA journal_mode = DELETE;

-- Users; the smallest key is the superuser.
CREATE TABLE bduser (
    xulie INTEGER PRIMARY KEY AUTOINCREMENT,
    usbm  TEXT COLLATE NOCASE,
    usmc  TEXT COLLATE NOCASE,
    bz    TEXT COLLATE NOCASE,
    pwd   TEXT DEFAULT '{{INITIAL_PWD_HASH}}',
    yesno BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX bduser_usbm ON bduser(usbm);

-- Per-user rights: one row per user and node of the rights tree.
CREATE TABLE bdpw (
    userbm   TEXT COLLATE NOCASE,
    sonmc    TEXT COLLATE NOCASE,
    sonstr   TEXT COLLATE NOCASE,
    xulie    INTEGER PRIMARY KEY AUTOINCREMENT,
    soncheck INTEGER,
    sonindex INTEGER
);
CREATE INDEX bdpw_user ON bdpw(userbm, soncheck);

-- Operation log; the time stamp is the database's local time.
CREATE TABLE bdusjl (
    dddate TEXT DEFAULT (datetime('now', 'localtime')),
    bsus   TEXT COLLATE NOCASE,
    dowhy  TEXT COLLATE NOCASE,
    ipus   TEXT COLLATE NOCASE
);
CREATE INDEX bdusjl_dddate ON bdusjl(dddate);

-- Parameters, lookup lists and remembered free texts.
CREATE TABLE bdcombo (
    bsbm  TEXT COLLATE NOCASE,
    bsmc  TEXT COLLATE NOCASE,
    bsbz  TEXT COLLATE NOCASE,
    xulie INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX bdcombo_kind_name ON bdcombo(bsbm, bsmc);

-- Saved grid column widths per layout code and user.
CREATE TABLE bdxs (
    djmc TEXT COLLATE NOCASE,
    usbm TEXT COLLATE NOCASE,
    xs1 INTEGER, xs2 INTEGER, xs3 INTEGER, xs4 INTEGER, xs5 INTEGER,
    xs6 INTEGER, xs7 INTEGER, xs8 INTEGER, xs9 INTEGER, xs10 INTEGER,
    xs11 INTEGER, xs12 INTEGER, xs13 INTEGER, xs14 INTEGER, xs15 INTEGER,
    xs16 INTEGER, xs17 INTEGER, xs18 INTEGER, xs19 INTEGER, xs20 INTEGER
);
CREATE INDEX bdxs_code_user ON bdxs(djmc, usbm);

-- Goods.
CREATE TABLE bdfoods (
    xulie   INTEGER PRIMARY KEY AUTOINCREMENT,
    spmc    TEXT COLLATE NOCASE,
    spbm    TEXT COLLATE NOCASE,
    spgg    TEXT COLLATE NOCASE,
    bbprice REAL,
    upp     REAL,
    downp   REAL,
    bz      TEXT COLLATE NOCASE,
    bz1     TEXT COLLATE NOCASE,
    bz2     TEXT COLLATE NOCASE,
    bz3     TEXT COLLATE NOCASE,
    jldw    TEXT COLLATE NOCASE,
    splx    INTEGER,
    lx1     TEXT COLLATE NOCASE,
    lx2     TEXT COLLATE NOCASE,
    lx3     TEXT COLLATE NOCASE,
    yesno   BOOLEAN NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX bdfoods_spbm ON bdfoods(spbm COLLATE NOCASE);
CREATE INDEX bdfoods_spmc ON bdfoods(spmc);

-- Customers and suppliers.
CREATE TABLE bdcust (
    xulie INTEGER PRIMARY KEY AUTOINCREMENT,
    csmc  TEXT COLLATE NOCASE,
    csbm  TEXT COLLATE NOCASE,
    bz    TEXT COLLATE NOCASE,
    bz1   TEXT COLLATE NOCASE,
    bz2   TEXT COLLATE NOCASE,
    bz3   TEXT COLLATE NOCASE,
    kslx  INTEGER,
    lx1   TEXT COLLATE NOCASE,
    lx2   TEXT COLLATE NOCASE,
    lx3   TEXT COLLATE NOCASE,
    yesno BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX bdcust_csmc ON bdcust(csmc);
CREATE INDEX bdcust_csbm ON bdcust(csbm);

-- Warehouses.
CREATE TABLE bdck (
    xulie   INTEGER PRIMARY KEY AUTOINCREMENT,
    ckmc    TEXT COLLATE NOCASE,
    yesno   BOOLEAN NOT NULL DEFAULT 0,
    jsyesno BOOLEAN NOT NULL DEFAULT 0,
    bz      TEXT COLLATE NOCASE
);
CREATE INDEX bdck_ckmc ON bdck(ckmc);

-- Receipts.
CREATE TABLE rkzz (
    xulie  INTEGER PRIMARY KEY AUTOINCREMENT,
    rkdjbm TEXT COLLATE NOCASE,
    rkbz1  TEXT COLLATE NOCASE,
    rkbz2  TEXT COLLATE NOCASE,
    rkbz   TEXT COLLATE NOCASE,
    rkdate TEXT,
    custbm INTEGER,
    rklx   INTEGER,
    rklx1  TEXT COLLATE NOCASE,
    rklx2  TEXT COLLATE NOCASE,
    ckmc   INTEGER,
    jine   REAL,
    usbm   TEXT COLLATE NOCASE,
    djzt   TEXT COLLATE NOCASE DEFAULT '正常'
);
CREATE INDEX rkzz_date ON rkzz(rkdate);
CREATE INDEX rkzz_number ON rkzz(rkdjbm);
CREATE INDEX rkzz_cust ON rkzz(custbm);
CREATE INDEX rkzz_ck ON rkzz(ckmc);

CREATE TABLE rkmx (
    rkxulie INTEGER,
    xuhao   INTEGER,
    spbm    INTEGER,
    jldw    TEXT COLLATE NOCASE,
    rkshu   REAL,
    rkprice REAL,
    djzt    TEXT COLLATE NOCASE DEFAULT '正常',
    rkdate  TEXT,
    hxshu   REAL DEFAULT 0
);
CREATE INDEX rkmx_header ON rkmx(rkxulie, xuhao);
-- Stock on hand reads a goods item's lines from this index alone.
CREATE INDEX rkmx_goods ON rkmx(spbm, djzt, rkxulie, rkshu);

-- Issues.
CREATE TABLE ckzz (
    xulie  INTEGER PRIMARY KEY AUTOINCREMENT,
    ckdjbm TEXT COLLATE NOCASE,
    ckbz1  TEXT COLLATE NOCASE,
    ckbz2  TEXT COLLATE NOCASE,
    ckbz   TEXT COLLATE NOCASE,
    ckdate TEXT,
    custbm INTEGER,
    cklx   INTEGER,
    cklx1  TEXT COLLATE NOCASE,
    cklx2  TEXT COLLATE NOCASE,
    ckmc   INTEGER,
    jine   REAL,
    usbm   TEXT COLLATE NOCASE,
    djzt   TEXT COLLATE NOCASE DEFAULT '正常'
);
CREATE INDEX ckzz_date ON ckzz(ckdate);
CREATE INDEX ckzz_number ON ckzz(ckdjbm);
CREATE INDEX ckzz_cust ON ckzz(custbm);
CREATE INDEX ckzz_ck ON ckzz(ckmc);

CREATE TABLE ckmx (
    ckxulie INTEGER,
    xuhao   INTEGER,
    spbm    INTEGER,
    jldw    TEXT COLLATE NOCASE,
    ckshu   REAL,
    ckprice REAL,
    djzt    TEXT COLLATE NOCASE DEFAULT '正常',
    ckdate  TEXT,
    hxshu   REAL DEFAULT 0
);
CREATE INDEX ckmx_header ON ckmx(ckxulie, xuhao);
-- Stock on hand reads a goods item's lines from this index alone.
CREATE INDEX ckmx_goods ON ckmx(spbm, djzt, ckxulie, ckshu);

-- Transfers.
CREATE TABLE dbzz (
    xulie  INTEGER PRIMARY KEY AUTOINCREMENT,
    dbdjbm TEXT COLLATE NOCASE,
    dbbz1  TEXT COLLATE NOCASE,
    dbbz2  TEXT COLLATE NOCASE,
    dbbz   TEXT COLLATE NOCASE,
    dbdate TEXT,
    rkmc   INTEGER,
    dblx   INTEGER,
    dblx1  TEXT COLLATE NOCASE,
    dblx2  TEXT COLLATE NOCASE,
    ckmc   INTEGER,
    jine   REAL,
    usbm   TEXT COLLATE NOCASE,
    djzt   TEXT COLLATE NOCASE DEFAULT '正常'
);
CREATE INDEX dbzz_date ON dbzz(dbdate);
CREATE INDEX dbzz_number ON dbzz(dbdjbm);
CREATE INDEX dbzz_rk ON dbzz(rkmc);
CREATE INDEX dbzz_ck ON dbzz(ckmc);

CREATE TABLE dbmx (
    dbxulie INTEGER,
    xuhao   INTEGER,
    spbm    INTEGER,
    jldw    TEXT COLLATE NOCASE,
    dbshu   REAL,
    dbprice REAL,
    djzt    TEXT COLLATE NOCASE DEFAULT '正常',
    dbdate  TEXT
);
CREATE INDEX dbmx_header ON dbmx(dbxulie, xuhao);
-- Stock on hand reads a goods item's lines from this index alone.
CREATE INDEX dbmx_goods ON dbmx(spbm, djzt, dbxulie, dbshu);

-- Saved statistics layouts, one row per kind and name. The loader reads the condition and the
-- two caption columns by position (2, 5 and 6).
CREATE TABLE tjjl (
    tjlx  TEXT COLLATE NOCASE,
    tjmc  TEXT COLLATE NOCASE,
    tjtj  TEXT COLLATE NOCASE,
    eheng TEXT COLLATE NOCASE,
    ezong TEXT COLLATE NOCASE,
    cheng TEXT COLLATE NOCASE,
    czong TEXT COLLATE NOCASE
);
CREATE INDEX tjjl_kind_name ON tjjl(tjlx, tjmc);

-- Keys of the core tables count up from 10001.
INSERT INTO sqlite_sequence(name, seq) VALUES
    ('bdck', 10000), ('bdcombo', 10000), ('bdcust', 10000), ('bdfoods', 10000),
    ('ckzz', 10000), ('rkzz', 10000), ('dbzz', 10000);

-- Flow journal: each user's rows of his last flow report.
CREATE TABLE jxc (
    xulie  INTEGER,
    dddh   TEXT COLLATE NOCASE,
    csbm   TEXT COLLATE NOCASE,
    csmc   TEXT COLLATE NOCASE,
    jclx   TEXT COLLATE NOCASE,
    djlx   TEXT COLLATE NOCASE,
    djdate TEXT,
    ckmc   TEXT COLLATE NOCASE,
    jshu   REAL,
    cshu   REAL,
    usbm   TEXT COLLATE NOCASE,
    spbm   TEXT COLLATE NOCASE,
    xh     TEXT
);
CREATE INDEX jxc_user_goods ON jxc(usbm, spbm, djdate, xh, jshu, cshu);

-- Write-off of lent goods: one row per issue line matched with a receipt line.
CREATE TABLE hxzz (
    hxdate TEXT,
    hxdh   TEXT COLLATE NOCASE,
    hxren  INTEGER,
    ckxl   INTEGER,
    ckxh   INTEGER,
    rkxl   INTEGER,
    rkxh   INTEGER,
    hxshu  REAL
);
CREATE INDEX hxzz_hxdh ON hxzz(hxdh);
CREATE INDEX hxzz_hxdate ON hxzz(hxdate);

-- Red-blue offsets: two lines of one kind; ckxl/ckxh the larger line, rkxl/rkxh the smaller.
CREATE TABLE hxzf (
    hxdate TEXT,
    hxdh   TEXT COLLATE NOCASE,
    hxren  INTEGER,
    ckxl   INTEGER,
    ckxh   INTEGER,
    rkxl   INTEGER,
    rkxh   INTEGER,
    hxshu  REAL,
    djmc   TEXT COLLATE NOCASE,
    csmc   TEXT COLLATE NOCASE,
    ckbm   TEXT COLLATE NOCASE,
    rkbm   TEXT COLLATE NOCASE
);
CREATE INDEX hxzf_hxdh ON hxzf(hxdh);
CREATE INDEX hxzf_hxdate ON hxzf(hxdate);

-- Print templates: one row per printed item, identified by kind, template name and row number.
-- moren, gdx1, gdy1 and btshu are equal on every row of a template. Positions in millimetres.
CREATE TABLE bddy (
    djmc     TEXT COLLATE NOCASE,
    dymc     TEXT COLLATE NOCASE,
    moren    BOOLEAN NOT NULL DEFAULT 0,
    ttyesno  BOOLEAN NOT NULL DEFAULT 0,
    nr       TEXT COLLATE NOCASE,
    neirong  TEXT,
    frontn   TEXT COLLATE NOCASE,
    frontb   TEXT COLLATE NOCASE,
    fronts   TEXT COLLATE NOCASE,
    numyesno BOOLEAN NOT NULL DEFAULT 0,
    ciryesno BOOLEAN NOT NULL DEFAULT 0,
    gdx1     REAL,
    gdy1     REAL,
    dyx1     REAL,
    dyy1     REAL,
    dyx2     REAL,
    dyy2     REAL,
    cirwith  REAL,
    xh       REAL,
    btshu    REAL
);
CREATE INDEX bddy_template ON bddy(djmc, dymc, xh);

-- ---------------------------------------------------------------------------------------------
-- Our own tables, kept by the database itself. Nothing above reads them by position.
-- ---------------------------------------------------------------------------------------------

-- Every stock movement in one shape: kind (1 receipt, 2 transfer in, 3 issue, 4 transfer out, the
-- flow journal's order of a day), the voucher's key and number, goods key, the warehouse where the
-- movement happens, the other side (customer, or the other warehouse of a transfer), the voucher
-- type, the quantity signed as it moves stock, the header's date, the line's and the header's status.
CREATE VIEW stock_moves AS
    SELECT 1 AS kind, h.xulie AS voucher, h.rkdjbm AS number, m.spbm AS goods, h.ckmc AS warehouse, h.custbm AS counterpart,
           h.rklx AS vouchertype, coalesce(m.rkshu, 0) AS qty, h.rkdate AS movedate, m.djzt AS linestatus,
           h.djzt AS headerstatus
      FROM rkmx m JOIN rkzz h ON h.xulie = m.rkxulie
    UNION ALL
    SELECT 2, h.xulie, h.dbdjbm, m.spbm, h.rkmc, h.ckmc, h.dblx, coalesce(m.dbshu, 0), h.dbdate, m.djzt, h.djzt
      FROM dbmx m JOIN dbzz h ON h.xulie = m.dbxulie
    UNION ALL
    SELECT 3, h.xulie, h.ckdjbm, m.spbm, h.ckmc, h.custbm, h.cklx, -coalesce(m.ckshu, 0), h.ckdate, m.djzt, h.djzt
      FROM ckmx m JOIN ckzz h ON h.xulie = m.ckxulie
    UNION ALL
    SELECT 4, h.xulie, h.dbdjbm, m.spbm, h.ckmc, h.rkmc, h.dblx, -coalesce(m.dbshu, 0), h.dbdate, m.djzt, h.djzt
      FROM dbmx m JOIN dbzz h ON h.xulie = m.dbxulie;

-- Kept running totals (rebuilt from stock_moves whenever a file lacks them or their triggers).
-- stock_totals: stock per goods and warehouse over lines whose own status is 正常.
-- stock_period_totals: per goods, month ("yyyy-MM" of the header's date) and warehouse, receipts
-- minus issues (moved) and transfers in minus out (transferred) of vouchers whose header status
-- is 正常 and whose counterpart, type and warehouse rows exist, as the flow journal takes them;
-- it gives the flow report's opening.
CREATE TABLE stock_totals (
    goods     INTEGER NOT NULL,
    warehouse INTEGER NOT NULL,
    qty       REAL NOT NULL,
    PRIMARY KEY (goods, warehouse)
) WITHOUT ROWID;

CREATE TABLE stock_period_totals (
    goods       INTEGER NOT NULL,
    period      TEXT NOT NULL,
    warehouse   INTEGER NOT NULL,
    moved       REAL NOT NULL,
    transferred REAL NOT NULL,
    PRIMARY KEY (goods, period, warehouse)
) WITHOUT ROWID;

-- stock_goods_balances: per goods and month, moved summed over every warehouse and every month up
-- to that one (transfers cancel out over all warehouses); the opening over all warehouses is the
-- row of the last month before the start date's month.
CREATE TABLE stock_goods_balances (
    goods  INTEGER NOT NULL,
    period TEXT NOT NULL,
    moved  REAL NOT NULL,
    PRIMARY KEY (goods, period)
) WITHOUT ROWID;

CREATE TRIGGER stock_totals_balances_insert AFTER INSERT ON stock_period_totals
BEGIN
    INSERT INTO stock_goods_balances (goods, period, moved)
        SELECT NEW.goods, NEW.period,
               coalesce((SELECT b.moved FROM stock_goods_balances b WHERE b.goods = NEW.goods AND b.period < NEW.period
                         ORDER BY b.period DESC LIMIT 1), 0)
        WHERE NOT EXISTS (SELECT 1 FROM stock_goods_balances b WHERE b.goods = NEW.goods AND b.period = NEW.period);
    UPDATE stock_goods_balances SET moved = round(moved + NEW.moved, 9)
        WHERE goods = NEW.goods AND period >= NEW.period;
END;

CREATE TRIGGER stock_totals_balances_update AFTER UPDATE OF moved ON stock_period_totals
    WHEN NEW.moved IS NOT OLD.moved
BEGIN
    INSERT INTO stock_goods_balances (goods, period, moved)
        SELECT NEW.goods, NEW.period,
               coalesce((SELECT b.moved FROM stock_goods_balances b WHERE b.goods = NEW.goods AND b.period < NEW.period
                         ORDER BY b.period DESC LIMIT 1), 0)
        WHERE NOT EXISTS (SELECT 1 FROM stock_goods_balances b WHERE b.goods = NEW.goods AND b.period = NEW.period);
    UPDATE stock_goods_balances SET moved = round(moved + NEW.moved - OLD.moved, 9)
        WHERE goods = NEW.goods AND period >= NEW.period;
END;

-- The triggers that keep both totals in the writing transaction: every change of a voucher line
-- or header (the written-off quantity aside) moves the totals by its difference.
CREATE TRIGGER stock_totals_rkmx_insert AFTER INSERT ON rkmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT NEW.spbm, h.ckmc, coalesce(NEW.rkshu, 0) FROM rkzz h
        WHERE h.xulie = NEW.rkxulie AND NEW.djzt = '正常' AND NEW.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT NEW.spbm, h.ckmc, substr(h.rkdate, 1, 7), coalesce(NEW.rkshu, 0), 0 FROM rkzz h
        WHERE h.xulie = NEW.rkxulie AND NEW.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.rkdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = h.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.rklx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_rkmx_delete AFTER DELETE ON rkmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT OLD.spbm, h.ckmc, -coalesce(OLD.rkshu, 0) FROM rkzz h
        WHERE h.xulie = OLD.rkxulie AND OLD.djzt = '正常' AND OLD.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT OLD.spbm, h.ckmc, substr(h.rkdate, 1, 7), -coalesce(OLD.rkshu, 0), 0 FROM rkzz h
        WHERE h.xulie = OLD.rkxulie AND OLD.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.rkdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = h.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.rklx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_rkmx_update AFTER UPDATE OF rkxulie, spbm, rkshu, djzt ON rkmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT OLD.spbm, h.ckmc, -coalesce(OLD.rkshu, 0) FROM rkzz h
        WHERE h.xulie = OLD.rkxulie AND OLD.djzt = '正常' AND OLD.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT OLD.spbm, h.ckmc, substr(h.rkdate, 1, 7), -coalesce(OLD.rkshu, 0), 0 FROM rkzz h
        WHERE h.xulie = OLD.rkxulie AND OLD.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.rkdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = h.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.rklx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT NEW.spbm, h.ckmc, coalesce(NEW.rkshu, 0) FROM rkzz h
        WHERE h.xulie = NEW.rkxulie AND NEW.djzt = '正常' AND NEW.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT NEW.spbm, h.ckmc, substr(h.rkdate, 1, 7), coalesce(NEW.rkshu, 0), 0 FROM rkzz h
        WHERE h.xulie = NEW.rkxulie AND NEW.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.rkdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = h.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.rklx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_rkzz_insert AFTER INSERT ON rkzz
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, NEW.ckmc, total(m.rkshu) FROM rkmx m
        WHERE m.rkxulie = NEW.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND NEW.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, NEW.ckmc, substr(NEW.rkdate, 1, 7), total(m.rkshu), 0 FROM rkmx m
        WHERE m.rkxulie = NEW.xulie AND m.spbm IS NOT NULL
          AND NEW.djzt = '正常' AND NEW.rkdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = NEW.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = NEW.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = NEW.rklx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_rkzz_delete AFTER DELETE ON rkzz
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, OLD.ckmc, -total(m.rkshu) FROM rkmx m
        WHERE m.rkxulie = OLD.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND OLD.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, OLD.ckmc, substr(OLD.rkdate, 1, 7), -total(m.rkshu), 0 FROM rkmx m
        WHERE m.rkxulie = OLD.xulie AND m.spbm IS NOT NULL
          AND OLD.djzt = '正常' AND OLD.rkdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = OLD.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = OLD.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = OLD.rklx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_rkzz_move AFTER UPDATE OF xulie, ckmc ON rkzz
    WHEN OLD.xulie IS NOT NEW.xulie OR OLD.ckmc IS NOT NEW.ckmc
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, OLD.ckmc, -total(m.rkshu) FROM rkmx m
        WHERE m.rkxulie = OLD.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND OLD.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, NEW.ckmc, total(m.rkshu) FROM rkmx m
        WHERE m.rkxulie = NEW.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND NEW.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
END;

CREATE TRIGGER stock_totals_rkzz_period AFTER UPDATE OF xulie, ckmc, custbm, djzt, rkdate, rklx ON rkzz
    WHEN OLD.xulie IS NOT NEW.xulie OR OLD.ckmc IS NOT NEW.ckmc OR OLD.custbm IS NOT NEW.custbm OR OLD.djzt IS NOT NEW.djzt OR OLD.rkdate IS NOT NEW.rkdate OR OLD.rklx IS NOT NEW.rklx
BEGIN
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, OLD.ckmc, substr(OLD.rkdate, 1, 7), -total(m.rkshu), 0 FROM rkmx m
        WHERE m.rkxulie = OLD.xulie AND m.spbm IS NOT NULL
          AND OLD.djzt = '正常' AND OLD.rkdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = OLD.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = OLD.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = OLD.rklx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, NEW.ckmc, substr(NEW.rkdate, 1, 7), total(m.rkshu), 0 FROM rkmx m
        WHERE m.rkxulie = NEW.xulie AND m.spbm IS NOT NULL
          AND NEW.djzt = '正常' AND NEW.rkdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = NEW.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = NEW.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = NEW.rklx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_ckmx_insert AFTER INSERT ON ckmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT NEW.spbm, h.ckmc, -coalesce(NEW.ckshu, 0) FROM ckzz h
        WHERE h.xulie = NEW.ckxulie AND NEW.djzt = '正常' AND NEW.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT NEW.spbm, h.ckmc, substr(h.ckdate, 1, 7), -coalesce(NEW.ckshu, 0), 0 FROM ckzz h
        WHERE h.xulie = NEW.ckxulie AND NEW.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.ckdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = h.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.cklx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_ckmx_delete AFTER DELETE ON ckmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT OLD.spbm, h.ckmc, coalesce(OLD.ckshu, 0) FROM ckzz h
        WHERE h.xulie = OLD.ckxulie AND OLD.djzt = '正常' AND OLD.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT OLD.spbm, h.ckmc, substr(h.ckdate, 1, 7), coalesce(OLD.ckshu, 0), 0 FROM ckzz h
        WHERE h.xulie = OLD.ckxulie AND OLD.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.ckdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = h.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.cklx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_ckmx_update AFTER UPDATE OF ckxulie, spbm, ckshu, djzt ON ckmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT OLD.spbm, h.ckmc, coalesce(OLD.ckshu, 0) FROM ckzz h
        WHERE h.xulie = OLD.ckxulie AND OLD.djzt = '正常' AND OLD.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT OLD.spbm, h.ckmc, substr(h.ckdate, 1, 7), coalesce(OLD.ckshu, 0), 0 FROM ckzz h
        WHERE h.xulie = OLD.ckxulie AND OLD.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.ckdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = h.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.cklx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT NEW.spbm, h.ckmc, -coalesce(NEW.ckshu, 0) FROM ckzz h
        WHERE h.xulie = NEW.ckxulie AND NEW.djzt = '正常' AND NEW.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT NEW.spbm, h.ckmc, substr(h.ckdate, 1, 7), -coalesce(NEW.ckshu, 0), 0 FROM ckzz h
        WHERE h.xulie = NEW.ckxulie AND NEW.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.ckdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = h.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.cklx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_ckzz_insert AFTER INSERT ON ckzz
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, NEW.ckmc, -total(m.ckshu) FROM ckmx m
        WHERE m.ckxulie = NEW.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND NEW.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, NEW.ckmc, substr(NEW.ckdate, 1, 7), -total(m.ckshu), 0 FROM ckmx m
        WHERE m.ckxulie = NEW.xulie AND m.spbm IS NOT NULL
          AND NEW.djzt = '正常' AND NEW.ckdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = NEW.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = NEW.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = NEW.cklx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_ckzz_delete AFTER DELETE ON ckzz
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, OLD.ckmc, total(m.ckshu) FROM ckmx m
        WHERE m.ckxulie = OLD.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND OLD.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, OLD.ckmc, substr(OLD.ckdate, 1, 7), total(m.ckshu), 0 FROM ckmx m
        WHERE m.ckxulie = OLD.xulie AND m.spbm IS NOT NULL
          AND OLD.djzt = '正常' AND OLD.ckdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = OLD.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = OLD.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = OLD.cklx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_ckzz_move AFTER UPDATE OF xulie, ckmc ON ckzz
    WHEN OLD.xulie IS NOT NEW.xulie OR OLD.ckmc IS NOT NEW.ckmc
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, OLD.ckmc, total(m.ckshu) FROM ckmx m
        WHERE m.ckxulie = OLD.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND OLD.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, NEW.ckmc, -total(m.ckshu) FROM ckmx m
        WHERE m.ckxulie = NEW.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND NEW.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
END;

CREATE TRIGGER stock_totals_ckzz_period AFTER UPDATE OF xulie, ckdate, cklx, ckmc, custbm, djzt ON ckzz
    WHEN OLD.xulie IS NOT NEW.xulie OR OLD.ckdate IS NOT NEW.ckdate OR OLD.cklx IS NOT NEW.cklx OR OLD.ckmc IS NOT NEW.ckmc OR OLD.custbm IS NOT NEW.custbm OR OLD.djzt IS NOT NEW.djzt
BEGIN
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, OLD.ckmc, substr(OLD.ckdate, 1, 7), total(m.ckshu), 0 FROM ckmx m
        WHERE m.ckxulie = OLD.xulie AND m.spbm IS NOT NULL
          AND OLD.djzt = '正常' AND OLD.ckdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = OLD.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = OLD.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = OLD.cklx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, NEW.ckmc, substr(NEW.ckdate, 1, 7), -total(m.ckshu), 0 FROM ckmx m
        WHERE m.ckxulie = NEW.xulie AND m.spbm IS NOT NULL
          AND NEW.djzt = '正常' AND NEW.ckdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = NEW.ckmc) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = NEW.custbm) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = NEW.cklx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_dbmx_insert AFTER INSERT ON dbmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT NEW.spbm, h.ckmc, -coalesce(NEW.dbshu, 0) FROM dbzz h
        WHERE h.xulie = NEW.dbxulie AND NEW.djzt = '正常' AND NEW.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT NEW.spbm, h.rkmc, coalesce(NEW.dbshu, 0) FROM dbzz h
        WHERE h.xulie = NEW.dbxulie AND NEW.djzt = '正常' AND NEW.spbm IS NOT NULL AND h.rkmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT NEW.spbm, h.ckmc, substr(h.dbdate, 1, 7), 0, -coalesce(NEW.dbshu, 0) FROM dbzz h
        WHERE h.xulie = NEW.dbxulie AND NEW.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = h.rkmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.dblx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT NEW.spbm, h.rkmc, substr(h.dbdate, 1, 7), 0, coalesce(NEW.dbshu, 0) FROM dbzz h
        WHERE h.xulie = NEW.dbxulie AND NEW.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.rkmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.dblx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_dbmx_delete AFTER DELETE ON dbmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT OLD.spbm, h.ckmc, coalesce(OLD.dbshu, 0) FROM dbzz h
        WHERE h.xulie = OLD.dbxulie AND OLD.djzt = '正常' AND OLD.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT OLD.spbm, h.rkmc, -coalesce(OLD.dbshu, 0) FROM dbzz h
        WHERE h.xulie = OLD.dbxulie AND OLD.djzt = '正常' AND OLD.spbm IS NOT NULL AND h.rkmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT OLD.spbm, h.ckmc, substr(h.dbdate, 1, 7), 0, coalesce(OLD.dbshu, 0) FROM dbzz h
        WHERE h.xulie = OLD.dbxulie AND OLD.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = h.rkmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.dblx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT OLD.spbm, h.rkmc, substr(h.dbdate, 1, 7), 0, -coalesce(OLD.dbshu, 0) FROM dbzz h
        WHERE h.xulie = OLD.dbxulie AND OLD.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.rkmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.dblx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_dbmx_update AFTER UPDATE OF dbxulie, spbm, dbshu, djzt ON dbmx
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT OLD.spbm, h.ckmc, coalesce(OLD.dbshu, 0) FROM dbzz h
        WHERE h.xulie = OLD.dbxulie AND OLD.djzt = '正常' AND OLD.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT OLD.spbm, h.rkmc, -coalesce(OLD.dbshu, 0) FROM dbzz h
        WHERE h.xulie = OLD.dbxulie AND OLD.djzt = '正常' AND OLD.spbm IS NOT NULL AND h.rkmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT OLD.spbm, h.ckmc, substr(h.dbdate, 1, 7), 0, coalesce(OLD.dbshu, 0) FROM dbzz h
        WHERE h.xulie = OLD.dbxulie AND OLD.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = h.rkmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.dblx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT OLD.spbm, h.rkmc, substr(h.dbdate, 1, 7), 0, -coalesce(OLD.dbshu, 0) FROM dbzz h
        WHERE h.xulie = OLD.dbxulie AND OLD.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.rkmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.dblx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT NEW.spbm, h.ckmc, -coalesce(NEW.dbshu, 0) FROM dbzz h
        WHERE h.xulie = NEW.dbxulie AND NEW.djzt = '正常' AND NEW.spbm IS NOT NULL AND h.ckmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT NEW.spbm, h.rkmc, coalesce(NEW.dbshu, 0) FROM dbzz h
        WHERE h.xulie = NEW.dbxulie AND NEW.djzt = '正常' AND NEW.spbm IS NOT NULL AND h.rkmc IS NOT NULL
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT NEW.spbm, h.ckmc, substr(h.dbdate, 1, 7), 0, -coalesce(NEW.dbshu, 0) FROM dbzz h
        WHERE h.xulie = NEW.dbxulie AND NEW.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = h.rkmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.dblx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT NEW.spbm, h.rkmc, substr(h.dbdate, 1, 7), 0, coalesce(NEW.dbshu, 0) FROM dbzz h
        WHERE h.xulie = NEW.dbxulie AND NEW.spbm IS NOT NULL
          AND h.djzt = '正常' AND h.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = h.rkmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = h.ckmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = h.dblx)
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_dbzz_insert AFTER INSERT ON dbzz
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, NEW.ckmc, -total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = NEW.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND NEW.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, NEW.rkmc, total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = NEW.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND NEW.rkmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, NEW.ckmc, substr(NEW.dbdate, 1, 7), 0, -total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = NEW.xulie AND m.spbm IS NOT NULL
          AND NEW.djzt = '正常' AND NEW.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = NEW.ckmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = NEW.rkmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = NEW.dblx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, NEW.rkmc, substr(NEW.dbdate, 1, 7), 0, total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = NEW.xulie AND m.spbm IS NOT NULL
          AND NEW.djzt = '正常' AND NEW.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = NEW.rkmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = NEW.ckmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = NEW.dblx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_dbzz_delete AFTER DELETE ON dbzz
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, OLD.ckmc, total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = OLD.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND OLD.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, OLD.rkmc, -total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = OLD.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND OLD.rkmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, OLD.ckmc, substr(OLD.dbdate, 1, 7), 0, total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = OLD.xulie AND m.spbm IS NOT NULL
          AND OLD.djzt = '正常' AND OLD.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = OLD.ckmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = OLD.rkmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = OLD.dblx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, OLD.rkmc, substr(OLD.dbdate, 1, 7), 0, -total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = OLD.xulie AND m.spbm IS NOT NULL
          AND OLD.djzt = '正常' AND OLD.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = OLD.rkmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = OLD.ckmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = OLD.dblx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;

CREATE TRIGGER stock_totals_dbzz_move AFTER UPDATE OF xulie, ckmc, rkmc ON dbzz
    WHEN OLD.xulie IS NOT NEW.xulie OR OLD.ckmc IS NOT NEW.ckmc OR OLD.rkmc IS NOT NEW.rkmc
BEGIN
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, OLD.ckmc, total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = OLD.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND OLD.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, OLD.rkmc, -total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = OLD.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND OLD.rkmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, NEW.ckmc, -total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = NEW.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND NEW.ckmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
    INSERT INTO stock_totals (goods, warehouse, qty)
        SELECT m.spbm, NEW.rkmc, total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = NEW.xulie AND m.djzt = '正常' AND m.spbm IS NOT NULL AND NEW.rkmc IS NOT NULL
        GROUP BY m.spbm
        ON CONFLICT (goods, warehouse) DO UPDATE SET qty = round(qty + excluded.qty, 9);
END;

CREATE TRIGGER stock_totals_dbzz_period AFTER UPDATE OF xulie, ckmc, dbdate, dblx, djzt, rkmc ON dbzz
    WHEN OLD.xulie IS NOT NEW.xulie OR OLD.ckmc IS NOT NEW.ckmc OR OLD.dbdate IS NOT NEW.dbdate OR OLD.dblx IS NOT NEW.dblx OR OLD.djzt IS NOT NEW.djzt OR OLD.rkmc IS NOT NEW.rkmc
BEGIN
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, OLD.ckmc, substr(OLD.dbdate, 1, 7), 0, total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = OLD.xulie AND m.spbm IS NOT NULL
          AND OLD.djzt = '正常' AND OLD.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = OLD.ckmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = OLD.rkmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = OLD.dblx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, OLD.rkmc, substr(OLD.dbdate, 1, 7), 0, -total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = OLD.xulie AND m.spbm IS NOT NULL
          AND OLD.djzt = '正常' AND OLD.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = OLD.rkmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = OLD.ckmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = OLD.dblx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, NEW.ckmc, substr(NEW.dbdate, 1, 7), 0, -total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = NEW.xulie AND m.spbm IS NOT NULL
          AND NEW.djzt = '正常' AND NEW.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = NEW.ckmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = NEW.rkmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = NEW.dblx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
    INSERT INTO stock_period_totals (goods, warehouse, period, moved, transferred)
        SELECT m.spbm, NEW.rkmc, substr(NEW.dbdate, 1, 7), 0, total(m.dbshu) FROM dbmx m
        WHERE m.dbxulie = NEW.xulie AND m.spbm IS NOT NULL
          AND NEW.djzt = '正常' AND NEW.dbdate IS NOT NULL AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = NEW.rkmc) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = NEW.ckmc) AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = NEW.dblx)
        GROUP BY m.spbm
        ON CONFLICT (goods, period, warehouse) DO UPDATE SET moved = round(moved + excluded.moved, 9), transferred = round(transferred + excluded.transferred, 9);
END;
