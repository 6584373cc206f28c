// SPDX-License-Identifier: GPL-3.0-or-later
// Feed and page text of any content through the text and number helpers the readers call on it.
#include "support/Check.h"
#include "support/Input.h"
#include "util/NumberHelpers.h"
#include "util/StringHelpers.h"
#include "util/TextHelpers.h"

#include <QUrl>

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const QString text = input.text();
    // The results up to the URL encoding are dropped, so these calls only have to return for
    // whatever text they are given.
    DecodeHTMLText(text);
    DecodeUnicodeEscapes(text);
    for (const char* keyword : {"S-", "S+", "wpm", "dB"})
        GetNumberAfterKeyword(text, QString::fromLatin1(keyword));
    SafeVal(text);
    SingleValue(LeadingNumber(text));
    RoundedValue(SafeVal(text));
    WholePart(SafeVal(text));
    OneLine(text);
    QStringList pieces(13);
    int count = 0;
    // Both calls share one list and one count, so the second split starts from whatever the first
    // left in them.
    SplitString(text, QStringLiteral("||"), pieces, count);
    SplitString(text, QStringLiteral(" "), pieces, count);

    const QString encoded = URLEncode(text);
    // The bound of 128 is needed because isLetter also accepts letters such as é. A space must
    // come out as %20, since a plus sign fails here.
    FUZZ_CHECK(std::all_of(encoded.begin(), encoded.end(),
                           [](QChar c) { return c.isDigit() || (c.unicode() < 128 && c.isLetter()) || c == u'%'; }));
    FUZZ_CHECK(QByteArray::fromPercentEncoding(encoded.toLatin1()) == text.toUtf8());
    return 0;
}
