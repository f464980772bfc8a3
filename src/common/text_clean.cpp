/*
 * Cuts a text at its first carriage return, then removes every space and tab.
 */
#include "common/text_clean.h"

QString StripBlanks(const QString& text)
{
    const int cr = text.indexOf(QChar(13));
    QString kept = cr >= 0 ? text.left(cr) : text;
    kept.remove(QChar(32));
    kept.remove(QChar(9));
    return kept;
}
