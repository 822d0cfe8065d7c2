#ifndef TALIRDATA_PRODUCTMNG_H
#define TALIRDATA_PRODUCTMNG_H

#include "TalirData/ProductInfo.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace CstmForm {
class ProgressThreadDialog;
}

namespace TalirData {

// The product library of one storage root: the registered product records,
// which it owns, the list file "product_list.csv" that persists them, the
// factory of product objects, registration and deletion.
//
// Paths handed to it are relative to the base (current) directory or
// absolute; nothing outside the storage root is ever created or removed.
class ProductMng
{
public:
    ProductMng();
    virtual ~ProductMng();
    ProductMng(const ProductMng &) = delete;
    ProductMng &operator=(const ProductMng &) = delete;

    // Stores both paths and resolves the storage root once; false (and no
    // usable library) when the storage root is empty.
    bool init(QString parameterDir, QString storageRoot);
    // Loads the list file into the two lists; true for a missing list.
    bool ReadListFile();
    // Rewrites the list file from both lists; 0 or -301.
    int writeListFile();
    // The main list (every product but type 18), live.
    QVector<ProductInfo *> *GetProductList();
    bool isRegiProduct(QString fileName);
    // Registers one product file by copy or link; 0 or a negative code.
    int RegiNewProduct(QString path, bool copy, CstmForm::ProgressThreadDialog &dialog);
    // The storage directory of the last registration, once its product
    // knew it (empty before): messages of a failed write name it. Read on
    // the thread that registered.
    QString lastStorageDir() const { return m_lastStorageDir; }
    // Removes the product of that file name with its storage directory.
    bool DelProduct(QString fileName);
    // The product object for a file name, or null.
    ProductInfo *creatProduct(QString path);
    // Copies the file into the directory; 0 or -400.
    int copyProduct(QString source, QString targetDir);
    // Removes a directory below the storage root with all it holds; refuses
    // any other path. A directory that does not exist counts as removed.
    bool delDirectory(QString dir);

    // Path of the list file.
    QString listFilePath() const;

    // Number of entries of the list file that the last ReadListFile could
    // not restore (empty lines aside); they are kept in the list as read.
    int keptEntryCount() const;

    // Removes the staging folders below the storage root whose registering
    // process is gone (left by a registration that was killed); touches
    // nothing else. ReadListFile calls it. The number removed.
    int removeStaleStaging();

    // Removes the product folders below the storage root that a
    // registration put in place but whose process ended before the list
    // named them (they hold the marker below, of an owner that is gone):
    // the whole folder when the registration made it, else only what it
    // brought in. A listed folder only loses a stale marker; a folder
    // without the marker is never touched. ReadListFile calls it once the
    // list is read. The number removed.
    int removeUnlistedProducts();

    // Beginning of the name of a staging folder: no product's storage
    // folder can have it, a file base name never starts with ".".
    static QString stagingPrefix();
    // Name of the marker file in a product folder between its move into
    // place and the list naming it.
    static QString pendingMarkerName();

    QString saveBaseDir;
    QString parameterPath;
    QVector<ProductInfo *> products;
    QVector<ProductInfo *> comProducts;

protected:
    // The object of the product class of a type, or null when there is none;
    // each product class adds its types here.
    virtual ProductInfo *createByType(int type);

private:
    QString m_lastStorageDir;
    // What may be done with the list file on disk.
    enum class ListState {
        Unread,  // not read yet: written only when no list exists
        Usable,  // read, absent, or set aside: may be rewritten
        Blocked  // could not be read or set aside: never overwritten
    };

    void deleteAll();
    // The record of one list line, restored from its fields and its
    // metadata; null when the line does not load.
    ProductInfo *restoreRecord(const QString &line);
    // The absolute, cleaned form of a path relative to the current directory.
    static QString absolutePath(const QString &path);
    bool isBelowRoot(const QString &path) const;
    // True when a record other than except keeps its files in dir, or a
    // kept list line names dir.
    bool storageInUse(const QString &dir, const ProductInfo *except) const;
    // Moves a new record into its staging folder beside finalDir (the
    // storage directory its init made): storagePath names the staging
    // folder until commitStaging. 0, or -200.
    int beginStaging(ProductInfo &record, const QString &finalDir);
    // Renames the staging folder into finalDir, with the marker of an
    // unlisted product in it, and points the record there; false when it
    // could not (the staging folder is then left for the caller to remove).
    bool commitStaging(ProductInfo &record, const QString &finalDir, bool copied);
    // Removes the empty storage directory of a registration that ended
    // before its staging began, and the empty date folders above it.
    void removeEmptyStorage(const QString &dir);
    // The record written before p in the list file, or null.
    const ProductInfo *listPredecessor(const ProductInfo *p) const;
    // Removes the storage directory of a failed registration, keeping the
    // product file it was asked to register when that lies inside.
    void removeFailedStorage(const QString &dir, const QString &source);
    // Removes the empty folders between dir and the storage root.
    void pruneEmptyParents(const QString &dir);
    // The folders root/YYYY/MM/DD, where product and staging folders lie.
    QStringList dayFolders() const;
    // Sets an unreadable list aside under a new name; false when it could not.
    bool setListAside(const QString &path);

    ListState m_listState = ListState::Unread;
    QString m_root;
    // A list line that did not load (no class for its type, no metadata,
    // a wrong number of fields, an empty line): kept as read and written
    // back after the record it followed (after: null, before every record),
    // so that no entry is lost by a rewrite.
    struct KeptLine {
        const ProductInfo *after;
        QByteArray bytes;
    };
    QVector<KeptLine> m_keptLines;
};

} // namespace TalirData

#endif // TALIRDATA_PRODUCTMNG_H
