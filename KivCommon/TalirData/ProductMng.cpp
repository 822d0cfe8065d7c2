#include "TalirData/ProductMng.h"

#include "TalirData/CommonUtil.h"
#include "TalirData/T1L1BCAIProductInfo.h"
#include "TalirData/T2L1ACAIProductInfo.h"
#include "TalirData/T2L1BCAIProductInfo.h"
#include "TalirData/T2L2CAIAERPProductInfo.h"
#include "TalirData/T2L2CAICLDDProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

#include <exception>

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
QString decodeList(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0)
        return text;
    return QTextCodec::codecForLocale()->toUnicode(bytes);
}

void logCancel(int line)
{
    qDebug() << "stop function: " << "RegiNewProduct" << "[" << line << "]";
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
    case T1L1BCAI:
        return new T1L1BCAIProductInfo;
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

bool ProductMng::storageInUse(const QString &dir, const ProductInfo *except) const
{
    if (dir.isEmpty())
        return false;
    const QString abs = absolutePath(dir);
    for (const QVector<ProductInfo *> *list : {&products, &comProducts})
        for (const ProductInfo *p : *list)
            if (p != except && !p->storagePath.isEmpty() && absolutePath(p->storagePath) == abs)
                return true;
    return false;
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
        QDirIterator it(canonicalDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::NoIteratorFlags);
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
        ok = delDirectory(dir);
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
    if (r == 0 && storageInUse(record->storagePath, record)) {
        qDebug() << "storage directory belongs to a registered product:" << record->storagePath;
        delete record;
        return RESULT_DIR_IN_USE;
    }

    dialog.setIndividualProgressValue(14);
    if (dialog.wasCanceled()) {
        logCancel(485);
        delete record;
        return RESULT_CANCELED;
    }

    if (r == 0) {
        if (copy) {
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
        delete record;
        return RESULT_CANCELED;
    }

    if (r == 0) {
        r = record->ReadProduct(dialog);
        if (r == 0) {
            qDebug() << "ReadProduct OK";
            r = record->WriteMetaData();
            dialog.setIndividualProgressValue(75);
        }
        if (r == 0 && !recordListable(*record)) {
            qDebug() << "product fields are not usable in the product list:" << record->fileName;
            r = RESULT_UNLISTABLE_NAME;
        }
        if (r == 0) {
            QVector<ProductInfo *> &list = record->ProductType == T2L1BFTS_COM ? comProducts : products;
            list.append(record);
            r = writeListFile();
            if (r == 0) {
                dialog.setIndividualProgressValue(80);
                return RESULT_OK;
            }
            list.removeLast();
        }
    }

    qDebug() << "NG";
    removeFailedStorage(record->storagePath, path);
    delete record;
    return r;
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
            }
            if (ok) {
                delete p;
                list->remove(i);
            }
            result = ok;
            break;
        }
    }
    if (!result)
        return false;
    return writeListFile() == 0;
}

bool ProductMng::setListAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    QString aside = path + QStringLiteral(".bad-") + stamp;
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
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
    const QString path = listFilePath();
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

    m_keptLines.clear();
    const QStringList lines = decodeList(bytes).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    bool formatError = false;
    try {
        for (int l = 1; l < lines.size(); ++l) {
            const QString &line = lines.at(l);
            if (line.isEmpty())
                break;
            const QStringList f = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
            if (f.size() != LIST_FIELDS) {
                formatError = true;
                break;
            }
            const int type = f.at(0).toInt();
            ProductInfo *record = (type >= 0 && type <= 25) ? createByType(type) : nullptr;
            if (!record) {
                qDebug() << "ReadListFile" << ":" << 205 << " unknown ProductType: " << type;
                if (type >= 0 && type <= 25)
                    m_keptLines.append(line);
                continue;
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
                continue;
            }
            record->isLoadedFromList = true;
            (record->ProductType == T2L1BFTS_COM ? comProducts : products).append(record);
        }
    } catch (const std::exception &e) {
        qDebug() << "ReadListFile NG:" << e.what();
        formatError = true;
    }
    if (!formatError) {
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

int ProductMng::writeListFile()
{
    const QString path = listFilePath();
    if (path.isEmpty())
        return RESULT_LIST_NOT_WRITTEN;
    if (m_listState == ListState::Blocked
        || (m_listState == ListState::Unread && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()))) {
        qDebug() << "writeListFile: the list on disk was not read; not overwritten:" << path;
        return RESULT_LIST_NOT_WRITTEN;
    }

    QByteArray bytes = QByteArray(LIST_HEADER) + "\n";
    for (const QVector<ProductInfo *> *list : {&products, &comProducts})
        for (const ProductInfo *p : *list)
            bytes += listLine(*p);
    for (const QString &line : qAsConst(m_keptLines))
        bytes += line.toUtf8() + '\n';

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
