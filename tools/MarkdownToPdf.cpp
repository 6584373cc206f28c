// Writes a Markdown document as an A4 PDF: MarkdownToPdf <input.md> <output.pdf>
//
// Images are taken relative to the Markdown file and scaled down to the width of the text; each
// chapter starts on a new page.
// Exits with 1 when the input cannot be read, an image is missing or the PDF cannot be written.

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <cstdio>

namespace {

constexpr int Resolution = 300; // dots per inch of the PDF's page
constexpr qreal MarginMm = 18;

void fail(const QString& message) {
    std::fprintf(stderr, "MarkdownToPdf: %s\n", qPrintable(message));
}

// Gives every image its size on the page: its own at 150 dots per inch, at most the text's width.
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
            const qreal onPage = qMin(qreal(Resolution) / 150, textWidth / image.width()) * 96 / Resolution;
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
    document.documentLayout()->setPaintDevice(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(input.readAll()));
    document.setPageSize(page.size());
    breakBeforeChapters(document);
    if (!fitImages(document, page.width() - 2 * document.documentMargin()))
        return 1;

    document.print(&writer);
    return 0;
}
