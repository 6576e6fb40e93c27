// Builds the PDF documents delivered beside the program from their HTML sources, at build time.
// Usage: kx-docbuild SOURCE.html TARGET.pdf

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: kx-docbuild SOURCE.html TARGET.pdf\n";
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "kx-docbuild: cannot read " << args[1] << '\n';
        return 1;
    }
    QTextDocument document;
    document.setDefaultStyleSheet(
        QStringLiteral("h1 { color: #1f3c66; } h2 { color: #1f3c66; } th { background: #dde6f0; }"));
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    document.setDefaultFont(font);
    document.setHtml(QString::fromUtf8(source.readAll()));

    QPdfWriter writer(args[2]);
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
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
