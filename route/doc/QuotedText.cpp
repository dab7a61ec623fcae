#include "doc/QuotedText.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace zemras::route {
namespace {

// Enough of either end of a text to hold kShownLength code points and the
// character boundaries around them, however long the text is.
constexpr qsizetype kSliceLength = 8 * kShownLength;

bool IsInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029 ||
           (c >= 0xD800 && c <= 0xDFFF);
}

// \xNN for an ASCII control, \uNNNN for anything else.
void AppendEscape(QString& out, char32_t c) {
    const bool ascii = c < 0x80;
    out += ascii ? QStringLiteral("\\x") : QStringLiteral("\\u");
    out += QString::number(c, 16).toUpper().rightJustified(ascii ? 2 : 4, u'0');
}

// Code points in a text that has no lone surrogates.
int CodePoints(const QString& text) {
    int count = 0;
    for (QChar c : text) count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// The positions of text's user-perceived characters, 0 and the end
// included; or of its code points.
std::vector<qsizetype> Boundaries(QStringView text, bool graphemes) {
    std::vector<qsizetype> at{0};
    if (graphemes) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype k = finder.toNextBoundary(); k > 0; k = finder.toNextBoundary()) at.push_back(k);
    } else {
        for (qsizetype k = 0; k < text.size();) {
            k += text[k].isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate() ? 2 : 1;
            at.push_back(k);
        }
    }
    return at;
}

// As many whole pieces of text between successive boundaries as fit,
// shown, in budget code points: from the start, or from the end.
QString Fitting(QStringView text, const std::vector<qsizetype>& at, int budget, bool fromEnd) {
    QString fitting;
    int length = 0;
    for (std::size_t n = 1; n < at.size(); ++n) {
        const std::size_t k = fromEnd ? at.size() - n : n;
        const QString piece = VisibleText(text.sliced(at[k - 1], at[k] - at[k - 1]));
        length += CodePoints(piece);
        if (length > budget) break;
        fitting = fromEnd ? piece + fitting : fitting + piece;
    }
    return fitting;
}

// One end of a long text, shown: whole characters, or code points where
// the first character alone is longer than the budget.
QString End(QStringView text, int budget, bool fromEnd) {
    const QStringView slice = fromEnd ? text.last(std::min(text.size(), kSliceLength))
                                      : text.first(std::min(text.size(), kSliceLength));
    const QString whole = Fitting(slice, Boundaries(slice, true), budget, fromEnd);
    return whole.isEmpty() ? Fitting(slice, Boundaries(slice, false), budget, fromEnd) : whole;
}

}  // namespace

QString VisibleText(QStringView text) {
    QString visible;
    visible.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
            visible += c;
            visible += text[++k];
        } else if (IsInvisible(c.unicode())) {
            AppendEscape(visible, c.unicode());
        } else {
            visible += c;
        }
    }
    return visible;
}

QString ShownText(QStringView text) {
    // kShownLength code points take at most twice as many UTF-16 units.
    if (text.size() <= 2 * kShownLength) {
        QString visible = VisibleText(text);
        if (CodePoints(visible) <= kShownLength) return visible;
    }
    const int head = kShownLength / 2;
    const int tail = kShownLength - 1 - head;
    return End(text, head, false) + u'…' + End(text, tail, true);
}

QString Quoted(QStringView text) { return u'«' + ShownText(text) + u'»'; }

}  // namespace zemras::route
