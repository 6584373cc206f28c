// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a Markdown document as an A4 PDF: MarkdownToPdf <input.md> <output.pdf>
//
// Images are taken relative to the Markdown file and scaled down to the width of the text; each
// chapter starts on a new page, and every page carries its number at the foot.
// Exits with 1 when the input cannot be read, an image is missing or the PDF cannot be written.

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>
#include <cstdio>

namespace {

constexpr int Resolution = 300; // dots per inch of the PDF's page
constexpr qreal MarginMm = 18;
// Screenshots print at this many of their pixels to the inch, so that the window's text in them
// reads at about the size of the guide's own.
constexpr int ImageResolution = 110;

void fail(const QString& message) {
    std::fprintf(stderr, "MarkdownToPdf: %s\n", qPrintable(message));
}

// Gives every image its size on the page: its own at ImageResolution, at most the text's width.
// Image formats are measured at 96 dots per inch, which the layout scales up to the page's.
// False when an image cannot be loaded.
bool fitImages(QTextDocument& document, qreal textWidth) {
    bool allLoaded = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const QImage image = document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
            if (image.isNull()) {
                fail(QStringLiteral("cannot load the image ") + format.name());
                allLoaded = false;
                continue;
            }
            const qreal onPage = qMin(qreal(Resolution) / ImageResolution, textWidth / image.width()) * 96 / Resolution;
            format.setWidth(image.width() * onPage);
            format.setHeight(image.height() * onPage);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return allLoaded;
}

// Starts each chapter (a second-level heading) on a new page.
void breakBeforeChapters(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 2)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
}

// True when every block with text has been laid out into lines.
bool laidOut(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (!block.text().isEmpty() && block.layout()->lineCount() == 0)
            return false;
    return true;
}

// Prints the laid-out document a page at a time, with the page's number centred in the room below
// the text.
bool printWithPageNumbers(QTextDocument& document, QPdfWriter& writer, qreal footerHeight) {
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QSizeF text = document.pageSize();
    const int pages = document.pageCount();
    for (int number = 1; number <= pages; ++number) {
        if (number > 1)
            writer.newPage();
        const QRectF area(QPointF(0, (number - 1) * text.height()), text);
        painter.save();
        painter.setClipRect(QRectF(QPointF(), text));
        painter.translate(0, -area.top());
        document.drawContents(&painter, area);
        painter.restore();
        painter.setFont(document.defaultFont());
        painter.drawText(QRectF(0, text.height(), text.width(), footerHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         QString::number(number));
    }
    return painter.end();
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        fail(QStringLiteral("usage: MarkdownToPdf <input.md> <output.pdf>"));
        return 1;
    }
    QFile input(arguments.at(1));
    if (!input.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read ") + input.fileName());
        return 1;
    }

    QPdfWriter writer(arguments.at(2));
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Tarnlight Installation and User Guide"));
    writer.setCreator(QStringLiteral("Tarnlight"));
    const QRectF page = writer.pageLayout().paintRectPixels(Resolution);

    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(input).absolutePath() + u'/'));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(input.readAll()));
    breakBeforeChapters(document);
    if (!fitImages(document, page.width() - 2 * document.documentMargin()))
        return 1;
    // The layout is made only now, for the finished document: a layout that was there while the
    // chapters and images changed left the blocks past its first steps without lines, and the PDF
    // lost most of every chapter longer than a page's worth of text.
    document.documentLayout()->setPaintDevice(&writer);
    const qreal footerHeight = 2 * QFontMetricsF(font, &writer).height();
    document.setPageSize(QSizeF(page.width(), page.height() - footerHeight));
    document.documentLayout()->pageCount();
    if (!laidOut(document)) {
        fail(QStringLiteral("the layout of ") + input.fileName() + QStringLiteral(" left text out"));
        return 1;
    }
    if (!printWithPageNumbers(document, writer, footerHeight)) {
        fail(QStringLiteral("cannot write ") + arguments.at(2));
        return 1;
    }
    return 0;
}
