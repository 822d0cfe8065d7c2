#include "TalirData/ProductMng.h"

#include "TalirData/CommonUtil.h"
#include "TalirData/T1L1BCAIProductInfo.h"
#include "TalirData/T1L1BFTSProductInfo.h"
#include "TalirData/T1L2CAICLDMProductInfo.h"
#include "TalirData/T1L2FTSSWIRProductInfo.h"
#include "TalirData/T1L2FTSTIRProductInfo.h"
#include "TalirData/T1L3CAINDVIProductInfo.h"
#include "TalirData/T1L3CAITRCFProductInfo.h"
#include "TalirData/T1L3CAITRCLProductInfo.h"
#include "TalirData/T1L3FTSProductInfo.h"
#include "TalirData/T2L1ACAIProductInfo.h"
#include "TalirData/T2L1BCAIProductInfo.h"
#include "TalirData/T2L1BFTSCOMProductInfo.h"
#include "TalirData/T2L1BFTSSWIRProductInfo.h"
#include "TalirData/T2L1BFTSTIRProductInfo.h"
#include "TalirData/T2L2CAIAERPProductInfo.h"
#include "TalirData/T2L2CAICLDDProductInfo.h"
#include "TalirData/T2L2FTSSWIRSWFPProductInfo.h"
#include "TalirData/T2L2FTSSWIRSWPRProductInfo.h"
#include "TalirData/T2L2FTSTIRTCAPProductInfo.h"
#include "TalirData/T2L2FTSTIRTTGPProductInfo.h"
#include "TalirData/FileCommit.h"
#include "widgets/ProgressThreadDialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace TalirData {

namespace {

const char *const LIST_FILE_NAME = "product_list.csv";
const int LIST_FIELDS = 15;

const char *const LIST_HEADER = "ProductType,fileName,startDate,endDate,satelliteName,sensorName,"
                                "Level(1:L1A/2:L1B/3:L2/4:L3/5:other),pass,scene,frameNum,"
                                "band(1:SWIR/2:TIR/3:COMMON/4:BWD/5:FWD/6:Other),code,storagePath,"
                                "fileFullName,registeredDate";

// A text the list can hold: the list has no quoting, so a "," or a line
// break inside a field would make the whole list unreadable.
bool listable(const QString &text)
{
    return !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('\r'))
        && !text.contains(QLatin1Char('\n'));
}

bool recordListable(const ProductInfo &p)
{
    for (const QString *text : {&p.fileName, &p.startDate, &p.endDate, &p.satelliteName, &p.sensorName, &p.code,
                                &p.storagePath, &p.fileFullName}) {
        if (!listable(*text))
            return false;
    }
    return true;
}

QByteArray listLine(const ProductInfo &p)
{
    const QStringList fields{
        QString::number(int(p.ProductType)),
        p.fileName,
        p.startDate,
        p.endDate,
        p.satelliteName,
        p.sensorName,
        QString::number(int(p.Level)),
        QString::number(p.pass),
        QString::number(p.scene),
        QString::number(p.frameNum),
        QString::number(int(p.band)),
        p.code,
        p.storagePath,
        p.fileFullName,
        p.registeredDate.isValid() ? p.registeredDate.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz"))
                                   : QString(),
    };
    return fields.join(QLatin1Char(',')).toUtf8() + "\n";
}

// The list is written as UTF-8; a list written earlier in another 8-bit
// encoding is read with the locale's codec.
QTextCodec *listCodec(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 ? utf8 : QTextCodec::codecForLocale();
}

void logCancel(int line)
{
    qDebug() << "stop function: " << "RegiNewProduct" << "[" << line << "]";
}

qint64 currentProcessId()
{
    return QCoreApplication::applicationPid();
}

// True when the process of that id still runs (or may: an id that cannot
// be asked about counts as running, so that its folder is kept).
bool processRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
#else
    Q_UNUSED(pid)
    return true;
#endif
}

// The process id in the name of a staging folder, or -1.
qint64 stagingOwner(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix))
        return -1;
    const int dash = name.indexOf(QLatin1Char('-'), prefix.size());
    bool ok = false;
    const qint64 pid = name.mid(prefix.size(), dash < 0 ? -1 : dash - prefix.size()).toLongLong(&ok);
    return ok ? pid : -1;
}

// True when a folder of a registering process whose id is owner may be
// cleaned up: its process is gone, or it is this very process, whose folders
// are older than the process itself.
bool ownerGone(qint64 owner)
{
    return owner >= 0 && (owner == currentProcessId() || !processRuns(owner));
}

// What the marker of a product folder that is not listed yet says: the
// registering process, and whether the folder is wholly its own or which
// of its entries it brought into a folder that was there before.
struct PendingMarker {
    qint64 owner = -1;
    bool whole = false;
    QStringList entries;
};

const char *const MARKER_WHOLE = "whole";
const char *const MARKER_ENTRIES = "entries";

QByteArray markerBytes(const PendingMarker &m)
{
    QByteArray bytes = QByteArray::number(m.owner) + '\n' + (m.whole ? MARKER_WHOLE : MARKER_ENTRIES) + '\n';
    for (const QString &e : m.entries)
        bytes += QFile::encodeName(e) + '\n';
    return bytes;
}

// The lines of a marker file of at least count lines whose first is the id
// of its process and whose second is kind or otherKind; empty when path is
// no plain file (a link is not followed) or no such marker. owner takes the
// id, or -1.
QList<QByteArray> markerLines(const QString &path, const char *kind, const char *otherKind, int count, qint64 &owner)
{
    owner = -1;
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < count || (lines.at(1) != kind && lines.at(1) != otherKind))
        return {};
    bool ok = false;
    const qint64 id = lines.at(0).toLongLong(&ok);
    if (!ok || id <= 0)
        return {};
    owner = id;
    return lines;
}

// The marker at path; owner -1 when it cannot be read or is not one.
PendingMarker readMarker(const QString &path)
{
    PendingMarker m;
    const QList<QByteArray> lines = markerLines(path, MARKER_WHOLE, MARKER_ENTRIES, 2, m.owner);
    if (lines.isEmpty())
        return m;
    m.whole = lines.at(1) == MARKER_WHOLE;
    for (int i = 2; i < lines.size(); ++i) {
        const QString name = QFile::decodeName(lines.at(i));
        // Only plain names inside the folder.
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.contains(QLatin1Char('/')))
            m.entries << name;
    }
    return m;
}

// What the marker of a folder set aside for a re-registration says: the
// process, whether the product had a folder of its own (moved) or got an
// empty one (absent), the file, the folder it came from as the list named
// it and the set-aside folder.
struct AsideMarker {
    qint64 owner = -1;
    bool moved = false;
    QString fileName;
    QString original;
    QString aside;
};

const char *const ASIDE_MOVED = "moved";
const char *const ASIDE_ABSENT = "absent";

QByteArray asideMarkerBytes(const AsideMarker &m)
{
    return QByteArray::number(m.owner) + '\n' + (m.moved ? ASIDE_MOVED : ASIDE_ABSENT) + '\n'
        + QFile::encodeName(m.fileName) + '\n' + QFile::encodeName(m.original) + '\n'
        + QFile::encodeName(m.aside) + '\n';
}

// The marker at path; owner -1 when it cannot be read or is not one.
AsideMarker readAsideMarker(const QString &path)
{
    AsideMarker m;
    const QList<QByteArray> lines = markerLines(path, ASIDE_MOVED, ASIDE_ABSENT, 5, m.owner);
    if (lines.isEmpty() || lines.at(4).isEmpty()) {
        m.owner = -1;
        return m;
    }
    m.moved = lines.at(1) == ASIDE_MOVED;
    m.fileName = QFile::decodeName(lines.at(2));
    m.original = QFile::decodeName(lines.at(3));
    m.aside = QFile::decodeName(lines.at(4));
    return m;
}

// True when something lies at path, a link that leads nowhere too.
bool pathTaken(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Every entry of a folder, hidden ones included.
const QDir::Filters ALL_ENTRIES = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
// The folders in a folder, hidden ones included; no link is followed.
const QDir::Filters FOLDERS = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden;

QStringList entriesIn(const QString &dir)
{
    return QDir(dir).entryList(ALL_ENTRIES);
}

} // namespace

ProductMng::ProductMng() = default;

ProductMng::~ProductMng()
{
    deleteAll();
}

void ProductMng::deleteAll()
{
    qDeleteAll(products);
    products.clear();
    qDeleteAll(comProducts);
    comProducts.clear();
}

bool ProductMng::init(QString parameterDir, QString storageRoot)
{
    parameterPath = parameterDir;
    saveBaseDir = storageRoot;
    m_listState = ListState::Unread;
    if (storageRoot.isEmpty()) {
        // Without a root every path below it would be the base directory.
        qDebug() << "ProductMng: no storage root";
        m_root.clear();
        return false;
    }
    m_root = absolutePath(storageRoot);
    return true;
}

QString ProductMng::absolutePath(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString ProductMng::listFilePath() const
{
    return m_root.isEmpty() ? QString() : m_root + QLatin1Char('/') + QLatin1String(LIST_FILE_NAME);
}

QVector<ProductInfo *> *ProductMng::GetProductList()
{
    return &products;
}

bool ProductMng::isRegiProduct(QString name)
{
    for (const QVector<ProductInfo *> *list : {&products, &comProducts})
        for (const ProductInfo *p : *list)
            if (p->fileName == name)
                return true;
    return false;
}

ProductInfo *ProductMng::createByType(int type)
{
    switch (type) {
    case T1L1BFTS:
        return new T1L1BFTSProductInfo;
    case T1L1BCAI:
        return new T1L1BCAIProductInfo;
    case T1L2FTSSWIR_C01S:
    case T1L2FTSSWIR_C02S:
    case T1L2FTSSWIR_C03S:
        return new T1L2FTSSWIRProductInfo(TalirData::ProductType(type));
    case T1L2FTSTIR_P01T:
    case T1L2FTSTIR_P02T:
        return new T1L2FTSTIRProductInfo(TalirData::ProductType(type));
    case T1L2CAI_CLDM:
        return new T1L2CAICLDMProductInfo;
    case T1L3FTS_C01S:
    case T1L3FTS_C02S:
        return new T1L3FTSProductInfo(TalirData::ProductType(type));
    case T1L3CAI_TRCL:
        return new T1L3CAITRCLProductInfo;
    case T1L3CAI_TRCF:
        return new T1L3CAITRCFProductInfo;
    case T1L3CAI_NDVI:
        return new T1L3CAINDVIProductInfo;
    case T2L1ACAI_FWD:
    case T2L1ACAI_BWD:
    case T2L1ACAI_COM:
        return new T2L1ACAIProductInfo(static_cast<TalirData::ProductType>(type));
    case T2L1BCAI:
        return new T2L1BCAIProductInfo;
    case T2L2CAI_CLDD:
        return new T2L2CAICLDDProductInfo;
    case T2L2CAI_AERP:
        return new T2L2CAIAERPProductInfo;
    case T2L1BFTS_SWIR:
        return new T2L1BFTSSWIRProductInfo;
    case T2L1BFTS_TIR:
        return new T2L1BFTSTIRProductInfo;
    case T2L1BFTS_COM:
        return new T2L1BFTSCOMProductInfo;
    case T2L2FTSSWIR_SWPR:
        return new T2L2FTSSWIRSWPRProductInfo;
    case T2L2FTSSWIR_SWFP:
        return new T2L2FTSSWIRSWFPProductInfo;
    case T2L2FTSTIR_TCAP:
        return new T2L2FTSTIRTCAPProductInfo;
    case T2L2FTSTIR_TTGP:
        return new T2L2FTSTIRTTGPProductInfo;
    default:
        return nullptr;
    }
}

ProductInfo *ProductMng::creatProduct(QString path)
{
    const QString name = QFileInfo(path).fileName();
    const QStringList parts = name.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return nullptr;
    const int type = CommonUtil::judgeProdType(path);
    if (type < 0 || type > 25)
        return nullptr;
    ProductInfo *record = createByType(type);
    if (!record) {
        qDebug() << "no product class for type" << type;
        return nullptr;
    }
    if (type == T1L1BFTS)
        record->code = parts.at(1).mid(2, 4);
    record->fileName = name;
    return record;
}

bool ProductMng::isBelowRoot(const QString &path) const
{
    if (m_root.isEmpty() || path.isEmpty())
        return false;
    const QString abs = absolutePath(path);
    if (!abs.startsWith(m_root + QLatin1Char('/')) || abs.size() <= m_root.size() + 1)
        return false;
    // Also where symbolic links lead.
    const QFileInfo info(abs);
    if (info.exists()) {
        const QString canonical = info.canonicalFilePath();
        const QString root = QFileInfo(m_root).canonicalFilePath();
        if (root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
            return false;
    }
    return true;
}

bool ProductMng::delDirectory(QString dir)
{
    if (dir.isEmpty() || dir == QLatin1String(".") || !isBelowRoot(dir)) {
        qDebug() << "delDirectory: refused, not below the storage root:" << dir;
        return false;
    }
    QDir d(dir);
    if (!d.exists())
        return true;
    return d.removeRecursively();
}

void ProductMng::pruneEmptyParents(const QString &dir)
{
    // rmdir only ever removes an empty folder, and isBelowRoot keeps the
    // walk from reaching the root itself.
    QString parent = QFileInfo(absolutePath(dir)).absolutePath();
    while (isBelowRoot(parent) && QDir().rmdir(parent))
        parent = QFileInfo(parent).absolutePath();
}

QVector<ProductInfo *> ProductMng::recordsIn(const QString &dir) const
{
    QVector<ProductInfo *> named;
    if (dir.isEmpty())
        return named;
    const QString abs = absolutePath(dir);
    for (const QVector<ProductInfo *> *list : {&products, &comProducts})
        for (ProductInfo *p : *list)
            if (!p->storagePath.isEmpty() && absolutePath(p->storagePath) == abs)
                named.append(p);
    return named;
}

bool ProductMng::fieldNames(const QByteArray &field, const QString &absDir)
{
    const QString text = QString::fromUtf8(field.trimmed());
    return !text.isEmpty() && absolutePath(text) == absDir;
}

bool ProductMng::lineNames(const QByteArray &line, const QString &absDir)
{
    // A line that could not be read may still name its storage directory,
    // in whatever field a damage moved it to.
    const QList<QByteArray> fields = line.split(',');
    return std::any_of(fields.cbegin(), fields.cend(),
                       [&absDir](const QByteArray &field) { return fieldNames(field, absDir); });
}

bool ProductMng::storageInUse(const QString &dir, const ProductInfo *except) const
{
    if (dir.isEmpty())
        return false;
    for (const ProductInfo *p : recordsIn(dir))
        if (p != except)
            return true;
    const QString abs = absolutePath(dir);
    return std::any_of(m_keptLines.cbegin(), m_keptLines.cend(),
                       [&abs](const KeptLine &kept) { return lineNames(kept.bytes, abs); });
}

QString ProductMng::stagingPrefix()
{
    return QStringLiteral(".plumar-staging-");
}

QString ProductMng::pendingMarkerName()
{
    return QStringLiteral(".plumar-unlisted");
}

QString ProductMng::asidePrefix()
{
    return QStringLiteral(".plumar-overwrite-");
}

QString ProductMng::asideMarkerName()
{
    return QStringLiteral(".plumar-aside");
}

void ProductMng::asideStepDone(AsideStep) {}

QString ProductMng::newStagingPath(const QString &parent) const
{
    // A name of fixed length made of the owner's id and a serial number: it
    // fits wherever the product's own folder fits, whatever the product's
    // name, and no product's folder can have it.
    static std::atomic<quint32> serial{0};
    QString staging;
    do {
        staging = parent + QLatin1Char('/') + stagingPrefix()
            + QStringLiteral("%1").arg(currentProcessId(), 10, 10, QLatin1Char('0')) + QLatin1Char('-')
            + QStringLiteral("%1").arg(++serial, 8, 16, QLatin1Char('0'));
    } while (pathTaken(staging));
    return staging;
}

bool ProductMng::removeFolder(const QString &dir, bool reportRename)
{
    const QFileInfo info(dir);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isDir() || info.isSymLink() || !isBelowRoot(dir))
        return false;
    const QString staging = newStagingPath(info.path());
    if (!QDir().rename(dir, staging))
        return delDirectory(dir);
    if (reportRename)
        asideStepDone(AsideStep::AsideRemoving);
    return delDirectory(staging);
}

int ProductMng::beginStaging(ProductInfo &record, const QString &finalDir)
{
    const QFileInfo info(finalDir);
    // The directory init made stays out of the way until the product is
    // complete; an empty one is left by nobody.
    if (info.isDir() && !info.isSymLink() && QDir(finalDir).isEmpty(ALL_ENTRIES))
        QDir().rmdir(finalDir);
    const QString staging = newStagingPath(info.path());
    if (!isBelowRoot(staging) || !QDir().mkdir(staging)) {
        qDebug() << "staging directory not created:" << staging;
        return RESULT_DIR_NOT_CREATED;
    }
    record.storagePath = staging;
    return RESULT_OK;
}

bool ProductMng::commitStaging(ProductInfo &record, const QString &finalDir, bool copied)
{
    const QString staging = record.storagePath;
    const QFileInfo target(finalDir);
    const bool whole = !target.exists() && !target.isSymLink();
    if (!whole && (!target.isDir() || target.isSymLink() || !isBelowRoot(finalDir))) {
        qDebug() << "storage directory is not a directory of this library:" << finalDir;
        return false;
    }
    const QStringList names = entriesIn(staging);
    // The product is in place before the list names it: until then a marker
    // in its folder says whose it is and what of it is the registration's,
    // so that a start after a kill in between can take it away again.
    PendingMarker marker;
    marker.owner = currentProcessId();
    marker.whole = whole;
    marker.entries = names;
    marker.entries << record.metaFileName;
    const QString markerName = pendingMarkerName();
    const QByteArray markerContent = markerBytes(marker);
    FileCommitError markerError;
    if (!commitFile(staging + QLatin1Char('/') + markerName, markerContent.constData(), markerContent.size(),
                    &markerError)) {
        qDebug() << "registration marker not written:" << staging << markerError.text;
        return false;
    }
    if (whole) {
        // The usual case: one rename puts the whole product in place.
        if (!QDir().rename(staging, finalDir)) {
            qDebug() << "staging directory not renamed:" << staging << finalDir;
            return false;
        }
    } else {
        // A directory no record uses (left by an older program, or holding
        // the very file being registered): its entries are replaced one by
        // one, the marker first, and what else it holds stays.
        for (const QString &name : QStringList{markerName} + names) {
            const QString from = staging + QLatin1Char('/') + name;
            const QString to = finalDir + QLatin1Char('/') + name;
            const QFileInfo old(to);
            if (old.isDir() && !old.isSymLink())
                QDir(to).removeRecursively();
            // rename(2) replaces a file in one step: the old one stays until
            // the new one is in its place.
            if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
                qDebug() << "staged file not moved into place:" << from << to;
                return false;
            }
        }
        QDir().rmdir(staging);
    }
    record.storagePath = finalDir;
    if (copied)
        record.fileFullName = finalDir + QLatin1Char('/') + record.fileName;
    return true;
}

void ProductMng::removeEmptyStorage(const QString &dir)
{
    if (dir.isEmpty() || !isBelowRoot(dir) || storageInUse(dir, nullptr))
        return;
    if (QDir().rmdir(dir) || !QFileInfo::exists(dir))
        pruneEmptyParents(dir);
}

QStringList ProductMng::dayFolders() const
{
    QStringList days;
    if (m_root.isEmpty())
        return days;
    // Product and staging folders lie only at root/YYYY/MM/DD; no link is
    // followed.
    const QDir::Filters dirs = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    for (const QString &y : QDir(m_root).entryList(dirs))
        for (const QString &m : QDir(m_root + QLatin1Char('/') + y).entryList(dirs))
            for (const QString &d : QDir(m_root + QLatin1Char('/') + y + QLatin1Char('/') + m).entryList(dirs))
                days << m_root + QLatin1Char('/') + y + QLatin1Char('/') + m + QLatin1Char('/') + d;
    return days;
}

int ProductMng::removeStaleStaging()
{
    const QString prefix = stagingPrefix();
    int removed = 0;
    // Registrations stage in the date folders; a removal may stage in the
    // root as well.
    for (const QString &day : QStringList{m_root} + dayFolders()) {
        for (const QString &name : QDir(day).entryList({prefix + QLatin1Char('*')}, FOLDERS)) {
            if (!ownerGone(stagingOwner(name, prefix)))
                continue;
            const QString dir = day + QLatin1Char('/') + name;
            if (delDirectory(dir)) {
                qDebug() << "stale staging directory removed:" << dir;
                pruneEmptyParents(dir);
                ++removed;
            }
        }
    }
    return removed;
}

int ProductMng::removeUnlistedProducts()
{
    const QString markerName = pendingMarkerName();
    int removed = 0;
    for (const QString &day : dayFolders()) {
        for (const QString &name : QDir(day).entryList(FOLDERS)) {
            // Set-aside folders have a marker of their own.
            if (name.startsWith(stagingPrefix()) || name.startsWith(asidePrefix()))
                continue;
            const QString dir = day + QLatin1Char('/') + name;
            const QString markerPath = dir + QLatin1Char('/') + markerName;
            const PendingMarker marker = readMarker(markerPath);
            if (!ownerGone(marker.owner) || !isBelowRoot(dir))
                continue;
            if (storageInUse(dir, nullptr)) {
                // Listed after all (the process ended before it took the
                // marker away): the product stays, only the marker goes.
                QFile::remove(markerPath);
                continue;
            }
            bool ok = true;
            if (marker.whole) {
                ok = removeFolder(dir);
            } else {
                // Only what the registration brought; the rest was there.
                for (const QString &entry : marker.entries) {
                    const QString path = dir + QLatin1Char('/') + entry;
                    const QFileInfo info(path);
                    if (info.isDir() && !info.isSymLink())
                        ok = QDir(path).removeRecursively() && ok;
                    else if (info.exists() || info.isSymLink())
                        ok = QFile::remove(path) && ok;
                }
                ok = QFile::remove(markerPath) && ok;
                QDir().rmdir(dir);
            }
            qDebug() << "unlisted product of an ended registration removed:" << dir << ok;
            if (!QFileInfo::exists(dir))
                pruneEmptyParents(dir);
            if (ok)
                ++removed;
        }
    }
    return removed;
}

int ProductMng::copyProduct(QString source, QString targetDir)
{
    const QString target = targetDir + QLatin1Char('/') + QFileInfo(source).fileName();
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    // A file registered by copy from inside its own storage directory is
    // already where the copy goes: it stays as it is.
    if (sourceInfo.exists() && targetInfo.exists()
        && sourceInfo.canonicalFilePath() == targetInfo.canonicalFilePath())
        return RESULT_OK;
    if (targetInfo.exists() || targetInfo.isSymLink())
        QFile::remove(target);
    if (!QFile::copy(source, target)) {
        qDebug() << "copy err orgFullFileName:" << source << " cpyPathDirName:" << targetDir;
        return RESULT_COPY;
    }
    return RESULT_OK;
}

void ProductMng::removeFailedStorage(const QString &dir, const QString &source)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return;
    if (!isBelowRoot(dir) || storageInUse(dir, nullptr)) {
        qDebug() << "dellete dir: kept, not this product's:" << dir;
        return;
    }
    const QString keep = QFileInfo(source).canonicalFilePath();
    const QString canonicalDir = QFileInfo(dir).canonicalFilePath();
    bool ok = true;
    if (!keep.isEmpty() && keep.startsWith(canonicalDir + QLatin1Char('/'))) {
        // The file that was to be registered lies inside: remove the rest.
        QDirIterator it(canonicalDir, ALL_ENTRIES, QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            const QString entry = it.next();
            if (entry == keep)
                continue;
            const QFileInfo info(entry);
            if (info.isDir() && !info.isSymLink()) {
                if (keep.startsWith(entry + QLatin1Char('/'))) {
                    removeFailedStorage(entry, source);
                    continue;
                }
                ok = QDir(entry).removeRecursively() && ok;
            } else {
                ok = QFile::remove(entry) && ok;
            }
        }
        qDebug() << "dellete dir:" << dir << "(the product file is kept)";
    } else {
        ok = removeFolder(dir);
        qDebug() << "dellete dir:" << dir;
        // A registration that failed leaves no empty date folders behind.
        if (ok)
            pruneEmptyParents(dir);
    }
    qDebug() << "ret:" << (ok ? "true" : "false");
}

int ProductMng::RegiNewProduct(QString path, bool copy, CstmForm::ProgressThreadDialog &dialog)
{
    dialog.setIndividualProgressValue(10);
    if (dialog.wasCanceled()) {
        logCancel(456);
        return RESULT_CANCELED;
    }
    if (m_root.isEmpty()) {
        qDebug() << "RegiNewProduct: no storage root";
        return RESULT_DIR_NOT_CREATED;
    }

    m_lastStorageDir.clear();
    ProductInfo *record = creatProduct(path);
    if (!record) {
        qDebug() << "file name is invalid, fullfileName:" << path;
        return RESULT_INVALID_NAME;
    }
    // Refused before anything is created: the list could not hold it.
    if (!listable(record->fileName) || !listable(saveBaseDir) || (!copy && !listable(path))) {
        qDebug() << "file name is not usable in the product list, fullfileName:" << path;
        delete record;
        return RESULT_UNLISTABLE_NAME;
    }

    dialog.setIndividualProgressValue(12);
    if (dialog.wasCanceled()) {
        logCancel(470);
        delete record;
        return RESULT_CANCELED;
    }

    record->saveBaseDir = saveBaseDir;
    record->parameterPath = parameterPath;
    int r = record->init();
    // Two files whose names agree up to their first "." share a storage
    // directory: the second is refused while the first is registered, and
    // nothing of the first one's is touched.
    if (r == 0
        && (storageInUse(record->storagePath, record) || reservedForOther(record->storagePath, record->fileName))) {
        qDebug() << "storage directory belongs to a registered product:" << record->storagePath;
        delete record;
        return RESULT_DIR_IN_USE;
    }
    // The product is built in a staging folder beside its storage
    // directory and renamed into place only when it is complete, so that a
    // registration cut short leaves no half product in the library.
    const QString finalDir = record->storagePath;
    if (r == 0)
        m_lastStorageDir = finalDir;

    dialog.setIndividualProgressValue(14);
    if (dialog.wasCanceled()) {
        logCancel(485);
        if (r == 0)
            removeEmptyStorage(finalDir);
        delete record;
        return RESULT_CANCELED;
    }

    if (r == 0)
        r = beginStaging(*record, finalDir);
    if (r == 0) {
        const QString inPlace = finalDir + QLatin1Char('/') + record->fileName;
        if (copy && QFileInfo(path).canonicalFilePath() == QFileInfo(inPlace).canonicalFilePath()
            && QFileInfo::exists(inPlace)) {
            // Registered by copy from its own storage directory: the file
            // already is where the copy goes.
            record->fileFullName = inPlace;
        } else if (copy) {
            r = copyProduct(path, record->storagePath);
            record->fileFullName = record->storagePath + QLatin1Char('/') + record->fileName;
        } else {
            record->fileFullName = path;
            r = 0;
        }
        dialog.setIndividualProgressValue(15);
    }

    if (dialog.wasCanceled()) {
        logCancel(507);
        r = RESULT_CANCELED;
    }

    bool committed = false;
    if (r == 0) {
        r = record->ReadProduct(dialog);
        if (r == 0)
            qDebug() << "ReadProduct OK";
        if (r == 0 && !recordListable(*record)) {
            qDebug() << "product fields are not usable in the product list:" << record->fileName;
            r = RESULT_UNLISTABLE_NAME;
        }
        // The product goes into place before its metadata is written, so
        // that every path the metadata keeps is the final one.
        if (r == 0) {
            committed = commitStaging(*record, finalDir, copy);
            if (!committed)
                r = RESULT_DIR_NOT_CREATED;
        }
        if (r == 0) {
            r = record->WriteMetaData();
            dialog.setIndividualProgressValue(75);
        }
        if (r == 0) {
            QVector<ProductInfo *> &list = record->ProductType == T2L1BFTS_COM ? comProducts : products;
            list.append(record);
            r = writeListFile();
            if (r == 0) {
                // Listed: the marker that would have it removed at the next
                // start goes.
                const QString marker = finalDir + QLatin1Char('/') + pendingMarkerName();
                if (!QFile::remove(marker) && QFileInfo::exists(marker))
                    qDebug() << "registration marker not removed:" << marker;
                dialog.setIndividualProgressValue(80);
                return RESULT_OK;
            }
            list.removeLast();
        }
    }

    qDebug() << "NG";
    if (record->storagePath != finalDir || !committed) {
        // Still staged (or init failed and nothing was staged).
        if (record->storagePath != finalDir)
            removeFailedStorage(record->storagePath, path);
        removeEmptyStorage(finalDir);
    } else {
        removeFailedStorage(finalDir, path);
    }
    delete record;
    return r;
}

bool ProductMng::isAside(const ProductInfo *record) const
{
    return std::any_of(m_asides.cbegin(), m_asides.cend(), [record](const Aside &a) { return a.record == record; });
}

bool ProductMng::takeAside(const ProductInfo *record, Aside &out)
{
    for (int i = 0; i < m_asides.size(); ++i) {
        if (m_asides.at(i).record == record) {
            out = m_asides.takeAt(i);
            return true;
        }
    }
    return false;
}

bool ProductMng::reservedForOther(const QString &dir, const QString &fileName) const
{
    if (dir.isEmpty())
        return false;
    const QString abs = absolutePath(dir);
    for (const Aside &a : m_asides)
        if (a.record->fileName != fileName && !a.original.isEmpty() && absolutePath(a.original) == abs)
            return true;
    return false;
}

bool ProductMng::setAside(ProductInfo *record)
{
    if (!record || isAside(record) || (!products.contains(record) && !comProducts.contains(record)))
        return false;
    const QString original = record->storagePath;
    const QFileInfo info(original);
    const bool moved = !original.isEmpty() && isBelowRoot(original) && info.isDir() && !info.isSymLink();
    if (moved && storageInUse(original, record)) {
        qDebug() << "setAside: storage directory shared with another product:" << original;
        return false;
    }
    // A short name beside the folder, not its own name lengthened: it fits
    // wherever the product's folder fits. A product without a folder of its
    // own gets an empty one in the root, which holds only the marker.
    const QString parent = moved ? info.path() : saveBaseDir;
    QString aside;
    for (int n = 1; aside.isEmpty() || pathTaken(aside); ++n)
        aside = parent + QLatin1Char('/') + asidePrefix() + QString::number(n);
    if (!isBelowRoot(aside) || !listable(aside)) {
        qDebug() << "setAside: no place beside" << original;
        return false;
    }

    AsideMarker marker;
    marker.owner = currentProcessId();
    marker.moved = moved;
    marker.fileName = record->fileName;
    marker.original = original;
    marker.aside = aside;
    const QByteArray bytes = asideMarkerBytes(marker);
    FileCommitError error;
    if (moved) {
        // The marker goes in first, so that the folder never lies aside
        // without it; a marker of an unlisted product in a listed folder
        // is stale.
        QFile::remove(original + QLatin1Char('/') + pendingMarkerName());
        const QString markerPath = original + QLatin1Char('/') + asideMarkerName();
        if (!commitFile(markerPath, bytes.constData(), bytes.size(), &error)) {
            qDebug() << "setAside: marker not written:" << markerPath << error.text;
            return false;
        }
        asideStepDone(AsideStep::MarkerWritten);
        if (!QDir().rename(original, aside)) {
            qDebug() << "setAside: not moved aside:" << original;
            QFile::remove(markerPath);
            return false;
        }
    } else if (!QDir().mkdir(aside)
               || !commitFile(aside + QLatin1Char('/') + asideMarkerName(), bytes.constData(), bytes.size(), &error)) {
        qDebug() << "setAside: folder not made:" << aside << error.text;
        delDirectory(aside);
        return false;
    }
    asideStepDone(AsideStep::MovedAside);

    record->storagePath = aside;
    m_asides.append({record, original, aside, moved});
    if (writeListFile() != 0) {
        // The list on disk still names the folder's place: it goes back.
        qDebug() << "setAside: list not written";
        m_asides.removeLast();
        if (moved ? QDir().rename(aside, original) : removeFolder(aside)) {
            record->storagePath = original;
            if (moved)
                QFile::remove(original + QLatin1Char('/') + asideMarkerName());
        }
        return false;
    }
    asideStepDone(AsideStep::AsideListed);
    return true;
}

bool ProductMng::dropAside(ProductInfo *record)
{
    Aside a;
    if (!takeAside(record, a))
        return false;
    removeRecord(record);
    // The folder goes once the list no longer names it; until then it is
    // what the next start looks at.
    if (writeListFile() != 0) {
        qDebug() << "dropAside: list not written; the folder stays:" << a.aside;
        return false;
    }
    asideStepDone(AsideStep::OldUnlisted);
    if (!removeFolder(a.aside, true)) {
        qDebug() << "dropAside: folder not removed:" << a.aside;
        return false;
    }
    return true;
}

bool ProductMng::restoreAside(ProductInfo *record)
{
    Aside a;
    if (!takeAside(record, a))
        return false;
    if (a.moved) {
        // What the registration that did not end left in the folder's
        // place goes first (only a folder no product names).
        const QFileInfo place(a.original);
        if (place.isDir() && !place.isSymLink() && !storageInUse(a.original, nullptr))
            removeFolder(a.original);
        if (pathTaken(a.original)
            || !QDir().rename(a.aside, a.original)) {
            qDebug() << "restoreAside: not moved back:" << a.aside << a.original;
            return false;
        }
        asideStepDone(AsideStep::MovedBack);
    }
    record->storagePath = a.original;
    if (writeListFile() != 0) {
        qDebug() << "restoreAside: list not written";
        return false;
    }
    asideStepDone(AsideStep::BackListed);
    if (a.moved)
        QFile::remove(a.original + QLatin1Char('/') + asideMarkerName());
    else
        removeFolder(a.aside);
    return true;
}

bool ProductMng::listNames(const QString &dir, const QString &fileName) const
{
    for (const ProductInfo *p : recordsIn(dir))
        if (p->fileName == fileName)
            return true;
    const QString abs = absolutePath(dir);
    for (const KeptLine &kept : m_keptLines) {
        const QList<QByteArray> fields = kept.bytes.split(',');
        if (lineNames(kept.bytes, abs)
            && std::any_of(fields.cbegin(), fields.cend(),
                           [&fileName](const QByteArray &f) { return QString::fromUtf8(f.trimmed()) == fileName; }))
            return true;
    }
    return false;
}

bool ProductMng::renameListed(const QString &from, const QString &to)
{
    const QVector<ProductInfo *> named = recordsIn(from);
    for (ProductInfo *p : named)
        p->storagePath = to;
    const QString abs = absolutePath(from);
    bool renamed = !named.isEmpty();
    for (KeptLine &kept : m_keptLines) {
        if (!lineNames(kept.bytes, abs))
            continue;
        QList<QByteArray> fields = kept.bytes.split(',');
        for (QByteArray &field : fields)
            if (fieldNames(field, abs))
                field = to.toUtf8();
        kept.bytes = fields.join(',');
        renamed = true;
    }
    return renamed;
}

bool ProductMng::removeListed(const QString &dir)
{
    const QVector<ProductInfo *> named = recordsIn(dir);
    for (ProductInfo *p : named)
        removeRecord(p);
    const QString abs = absolutePath(dir);
    const int kept = m_keptLines.size();
    m_keptLines.erase(std::remove_if(m_keptLines.begin(), m_keptLines.end(),
                                     [&abs](const KeptLine &line) { return lineNames(line.bytes, abs); }),
                      m_keptLines.end());
    return !named.isEmpty() || m_keptLines.size() != kept;
}

bool ProductMng::resolveAsideFolders()
{
    bool reload = false;
    for (const QString &place : QStringList{m_root} + dayFolders()) {
        for (const QString &name : QDir(place).entryList(FOLDERS)) {
            const QString dir = place + QLatin1Char('/') + name;
            const QString markerPath = dir + QLatin1Char('/') + asideMarkerName();
            const AsideMarker m = readAsideMarker(markerPath);
            if (!ownerGone(m.owner) || !isBelowRoot(dir))
                continue;
            // Only a marker that lies where it says: in its set-aside folder,
            // or in the folder it came from (before the move or after the
            // move back), both below the root.
            const QString abs = absolutePath(dir);
            const bool atAside = absolutePath(m.aside) == abs && name.startsWith(asidePrefix());
            const bool atOriginal = m.moved && !m.original.isEmpty() && absolutePath(m.original) == abs;
            if ((!atAside && !atOriginal) || !isBelowRoot(m.aside) || (m.moved && !isBelowRoot(m.original)))
                continue;

            if (atOriginal) {
                // Back at its place (or never moved): the list names it there.
                const bool renamed = renameListed(m.aside, m.original);
                if (!renamed || writeListFile() == 0)
                    QFile::remove(markerPath);
                qDebug() << "product of an ended re-registration kept:" << dir;
                reload = reload || renamed;
                continue;
            }

            const QFileInfo place(m.original);
            const QFileInfo unlisted(m.original + QLatin1Char('/') + pendingMarkerName());
            const bool committed = !m.original.isEmpty() && isBelowRoot(m.original) && place.isDir()
                && !place.isSymLink() && !unlisted.exists() && !unlisted.isSymLink()
                && listNames(m.original, m.fileName);
            if (committed) {
                // Registered again and listed: the old product goes, its
                // line first.
                const bool removed = removeListed(dir);
                if (!removed || writeListFile() == 0)
                    removeFolder(dir);
                qDebug() << "product replaced by an ended re-registration removed:" << dir;
                reload = reload || removed;
                continue;
            }

            // Not registered again: the old product comes back to its place,
            // where an empty folder of the registration may lie.
            if (m.moved) {
                if (place.isDir() && !place.isSymLink() && entriesIn(m.original).isEmpty())
                    QDir().rmdir(m.original);
                if (pathTaken(m.original)
                    || !QDir().rename(dir, m.original)) {
                    qDebug() << "set-aside product not moved back:" << dir << m.original;
                    continue;
                }
            }
            const bool renamed = renameListed(m.aside, m.original);
            if (!renamed || writeListFile() == 0) {
                if (m.moved)
                    QFile::remove(m.original + QLatin1Char('/') + asideMarkerName());
                else
                    removeFolder(dir);
            }
            qDebug() << "product of an ended re-registration moved back:" << m.original;
            reload = true;
        }
    }
    return reload;
}

bool ProductMng::DelProduct(QString name)
{
    bool result = false;
    for (QVector<ProductInfo *> *list : {&products, &comProducts}) {
        for (int i = 0; i < list->size(); ++i) {
            ProductInfo *p = list->at(i);
            if (p->fileName != name)
                continue;
            bool ok = true;
            if (p->storagePath.isEmpty() || !isBelowRoot(p->storagePath)) {
                // A damaged entry that names no directory of this library:
                // the entry goes, nothing on disk is touched.
                qDebug() << "DelProduct: storage directory not removed:" << p->storagePath;
            } else if (storageInUse(p->storagePath, p)) {
                qDebug() << "DelProduct: storage directory kept for another product:" << p->storagePath;
            } else {
                ok = delDirectory(p->storagePath);
                // The date folders it leaves empty go with it.
                if (ok)
                    pruneEmptyParents(p->storagePath);
            }
            if (ok)
                removeRecord(p);
            result = ok;
            break;
        }
    }
    if (!result)
        return false;
    return writeListFile() == 0;
}

void ProductMng::removeRecord(ProductInfo *p)
{
    const ProductInfo *before = listPredecessor(p);
    for (KeptLine &kept : m_keptLines)
        if (kept.after == p)
            kept.after = before;
    products.removeOne(p);
    comProducts.removeOne(p);
    delete p;
}

const ProductInfo *ProductMng::listPredecessor(const ProductInfo *p) const
{
    const ProductInfo *before = nullptr;
    for (const QVector<ProductInfo *> *list : {&products, &comProducts}) {
        for (const ProductInfo *q : *list) {
            if (q == p)
                return before;
            before = q;
        }
    }
    return before;
}

int ProductMng::keptEntryCount() const
{
    int n = 0;
    for (const KeptLine &kept : m_keptLines)
        if (!kept.bytes.trimmed().isEmpty())
            ++n;
    return n;
}

bool ProductMng::setListAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    QString aside = path + QStringLiteral(".bad-") + stamp;
    for (int n = 1; pathTaken(aside); ++n)
        aside = path + QStringLiteral(".bad-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside)) {
        qDebug() << "ReadListFile NG: list could not be set aside:" << path;
        return false;
    }
    qDebug() << "ReadListFile NG: unreadable list kept as" << aside;
    return true;
}

bool ProductMng::ReadListFile()
{
    if (m_root.isEmpty())
        return false;
    removeStaleStaging();
    if (!loadList())
        return false;
    // Only now is it known which folders the list names.
    removeUnlistedProducts();
    if (resolveAsideFolders()) {
        // The list, or a folder it names, changed under the records read.
        deleteAll();
        return loadList();
    }
    return true;
}

bool ProductMng::loadList()
{
    const QString path = listFilePath();
    m_keptLines.clear();
    if (!QFileInfo::exists(path)) {
        m_listState = ListState::Usable;
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Never replaced by a later registration: it may hold the library.
        qDebug() << "ReadListFile NG: cannot open" << path;
        m_listState = ListState::Blocked;
        return false;
    }
    const QByteArray bytes = file.readAll();
    const bool readOk = file.error() == QFileDevice::NoError;
    file.close();
    if (!readOk) {
        qDebug() << "ReadListFile NG: cannot read" << path;
        m_listState = ListState::Blocked;
        return false;
    }

    // Every line that does not load is kept as it stands, after the record
    // it followed, and written back there by every rewrite: an entry this
    // program cannot read now is not lost (nor, through it, its storage
    // directory).
    QTextCodec *codec = listCodec(bytes);
    QList<QByteArray> lines = bytes.split('\n');
    // The line end of the last line is no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    bool formatError = false;
    const ProductInfo *previous = nullptr;
    try {
        for (int l = 1; l < lines.size(); ++l) {
            const QByteArray &raw = lines.at(l);
            ProductInfo *record = restoreRecord(codec->toUnicode(raw));
            if (!record) {
                m_keptLines.append({previous, raw});
                continue;
            }
            (record->ProductType == T2L1BFTS_COM ? comProducts : products).append(record);
            previous = record;
        }
    } catch (const std::exception &e) {
        qDebug() << "ReadListFile NG:" << e.what();
        formatError = true;
    }
    if (!formatError) {
        if (keptEntryCount() > 0)
            qDebug() << "ReadListFile:" << keptEntryCount() << "entries not restored, kept in the list";
        m_listState = ListState::Usable;
        return true;
    }

    qDebug() << "ReadListFile NG:";
    deleteAll();
    m_keptLines.clear();
    // The list goes aside before the library is rewritten empty; if it
    // cannot, it stays where it is and is never overwritten.
    if (setListAside(path)) {
        m_listState = ListState::Usable;
        writeListFile();
    } else {
        m_listState = ListState::Blocked;
    }
    return false;
}

ProductInfo *ProductMng::restoreRecord(const QString &line)
{
    if (line.isEmpty())
        return nullptr;
    const QStringList f = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (f.size() != LIST_FIELDS) {
        qDebug() << "ReadListFile NG: line of" << f.size() << "fields kept";
        return nullptr;
    }
    const int type = f.at(0).toInt();
    ProductInfo *record = (type >= 0 && type <= 25) ? createByType(type) : nullptr;
    if (!record) {
        qDebug() << "ReadListFile" << ":" << 205 << " unknown ProductType: " << type;
        return nullptr;
    }
    record->ProductType = static_cast<TalirData::ProductType>(type);
    record->fileName = f.at(1);
    record->startDate = f.at(2);
    record->endDate = f.at(3);
    record->satelliteName = f.at(4);
    record->sensorName = f.at(5);
    record->Level = static_cast<LevelType>(f.at(6).toInt());
    record->pass = f.at(7).toInt();
    record->scene = f.at(8).toInt();
    record->frameNum = f.at(9).toInt();
    record->band = static_cast<BandType>(f.at(10).toInt());
    record->code = f.at(11);
    record->storagePath = f.at(12);
    record->fileFullName = f.at(13);
    if (record->ReadMetaData() != 0) {
        qDebug() << "ReadListFile NG:" << record->fileName;
        qDebug() << "ReadListFile NG:" << record->storagePath;
        delete record;
        return nullptr;
    }
    record->isLoadedFromList = true;
    return record;
}

int ProductMng::writeListFile()
{
    const QString path = listFilePath();
    if (path.isEmpty())
        return RESULT_LIST_NOT_WRITTEN;
    if (m_listState == ListState::Blocked
        || (m_listState == ListState::Unread && pathTaken(path))) {
        qDebug() << "writeListFile: the list on disk was not read; not overwritten:" << path;
        return RESULT_LIST_NOT_WRITTEN;
    }

    QByteArray bytes = QByteArray(LIST_HEADER) + "\n";
    auto appendKept = [&](const ProductInfo *after) {
        for (const KeptLine &kept : qAsConst(m_keptLines))
            if (kept.after == after)
                bytes += kept.bytes + '\n';
    };
    appendKept(nullptr);
    for (const QVector<ProductInfo *> *list : {&products, &comProducts}) {
        for (const ProductInfo *p : *list) {
            bytes += listLine(*p);
            appendKept(p);
        }
    }

    // Through a temporary file and a rename: a failed or cut-short write
    // leaves the previous list as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return RESULT_LIST_NOT_WRITTEN;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return RESULT_LIST_NOT_WRITTEN;
    }
    if (!file.commit())
        return RESULT_LIST_NOT_WRITTEN;
    m_listState = ListState::Usable;
    return RESULT_OK;
}

} // namespace TalirData
