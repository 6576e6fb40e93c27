// Builds the PDF documents delivered beside the program from their HTML sources, at build time.
// Usage: kx-docbuild SOURCE.html TARGET.pdf
//        kx-docbuild --manual CONTENTS.html TARGET.pdf
// The manual is the help pages themselves: the contents page, then every page it links to, in
// its order, one chapter each, with the pictures the pages show.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

namespace {

// Widest picture in the manual, in pixels at 96 per inch: the text width of an A4 page.
constexpr int kTextWidth = 640;

bool readText(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

QString bodyOf(const QString& page)
{
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = body.match(page);
    return m.hasMatch() ? m.captured(1) : page;
}

// One help page as a chapter: no navigation line, links between pages become links inside the
// document, pictures fit the page.
QString chapter(const QString& name, const QString& page, const QDir& folder, QStringList& missing,
                QTextDocument& document)
{
    QString html = bodyOf(page);
    html.remove(QRegularExpression(QStringLiteral("<p class=\"nav\">.*?</p>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    html.replace(QRegularExpression(QStringLiteral("href=\"([A-Za-z_]+)\\.html\"")),
                 QStringLiteral("href=\"#\\1\""));
    html.replace(QRegularExpression(QStringLiteral("<h1>")),
                 QStringLiteral("<h1 style=\"page-break-before: always\"><a name=\"%1\"></a>").arg(name));

    static const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = image.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QImage picture(folder.filePath(m.captured(1)));
        const QSize size = picture.size();
        if (picture.isNull())
            missing << m.captured(1);
        // Given to the document itself: printing works on a copy that would not find the file.
        document.addResource(QTextDocument::ImageResource, QUrl(m.captured(1)), picture);
        out += html.mid(from, m.capturedEnd() - from);
        if (size.width() > kTextWidth)
            out += QStringLiteral(" width=\"%1\"").arg(kTextWidth);
        from = m.capturedEnd();
    }
    return out + html.mid(from);
}

// The contents page's links to other pages, in order, each once.
QStringList chapters(const QString& contents)
{
    QStringList names;
    static const QRegularExpression link(QStringLiteral("href=\"([A-Za-z_]+)\\.html\""));
    for (QRegularExpressionMatchIterator it = link.globalMatch(contents); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name) && name != QLatin1String("contents"))
            names << name;
    }
    return names;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    const bool manual = args.size() == 4 && args[1] == QLatin1String("--manual");
    if (manual)
        args.removeAt(1);
    if (args.size() != 3) {
        err << "usage: kx-docbuild [--manual] SOURCE.html TARGET.pdf\n";
        return 2;
    }
    QString source;
    if (!readText(args[1], source)) {
        err << "kx-docbuild: cannot read " << args[1] << '\n';
        return 1;
    }
    const QDir folder = QFileInfo(args[1]).absoluteDir();
    QTextDocument document;
    if (manual) {
        QStringList missing;
        QString html = QStringLiteral("<html><head><title>KX Link - User Manual</title></head><body>") +
                       QStringLiteral("<h1>KX Link</h1><h2>User manual</h2>") +
                       bodyOf(source).remove(QRegularExpression(QStringLiteral("<h1>.*?</h1>")));
        for (const QString& name : chapters(source)) {
            QString page;
            if (!readText(folder.filePath(name + QStringLiteral(".html")), page)) {
                err << "kx-docbuild: cannot read the page " << name << '\n';
                return 1;
            }
            html += chapter(name, page, folder, missing, document);
        }
        if (!missing.isEmpty()) {
            err << "kx-docbuild: pictures not made: " << missing.join(QStringLiteral(", ")) << '\n';
            return 1;
        }
        source = html + QStringLiteral("</body></html>");
    }

    document.setBaseUrl(QUrl::fromLocalFile(folder.absolutePath() + QLatin1Char('/')));
    document.setDefaultStyleSheet(
        QStringLiteral("h1 { color: #1f3c66; } h2 { color: #1f3c66; } th { background: #dde6f0; }"));
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    document.setDefaultFont(font);
    document.setHtml(source);
    const QString title = document.metaInformation(QTextDocument::DocumentTitle);

    QPdfWriter writer(args[2]);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KX Link"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setResolution(300);
    document.print(&writer);
    if (!QFile::exists(args[2])) {
        err << "kx-docbuild: cannot write " << args[2] << '\n';
        return 1;
    }
    return 0;
}
