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
    // First it clears away what registrations and re-registrations killed
    // half-way left below the storage root (see removeStaleStaging,
    // removeUnlistedProducts and setAside).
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

    // Re-registration of a file already in the library, in two steps
    // around its new registration. setAside takes the product of record out
    // of the way: its storage folder is renamed to a short name beside it
    // (asidePrefix() and a number; a product without a folder of its own
    // gets one in the storage root), with a marker in it naming this
    // process, the file and both folders, and the list file names it there.
    // Until dropAside or restoreAside the folder it came from is kept for
    // the registration of the same file. False, with nothing changed, when
    // it could not.
    //
    // A start after a kill at any moment in between (ReadListFile) finds
    // the marker of an ended process and leaves either product listed
    // once: the new one when its registration was listed (the original
    // folder is listed for that file and holds no marker of an unlisted
    // product), and the old one, back at its place, otherwise.
    bool setAside(ProductInfo *record);
    // The new registration was listed: the set-aside record leaves the
    // library (it is deleted) and its folder is removed. False when the
    // list or the folder could not be (the record has left all the same;
    // the next start removes the folder).
    bool dropAside(ProductInfo *record);
    // The new registration was not listed: the folder comes back to its
    // place and the record names it again. False when it could not (the
    // record keeps the set-aside folder; the next start moves it back).
    bool restoreAside(ProductInfo *record);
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

    // Removes the staging folders below the storage root (in the root and
    // in its date folders) whose process is gone (left by a registration
    // or a removal that was killed); touches nothing else. ReadListFile
    // calls it. The number removed.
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
    // Beginning of the name of a folder set aside for a re-registration.
    static QString asidePrefix();
    // Name of the marker file in a folder set aside for a re-registration
    // (and in the folder it came from, just before and after).
    static QString asideMarkerName();

    QString saveBaseDir;
    QString parameterPath;
    QVector<ProductInfo *> products;
    QVector<ProductInfo *> comProducts;

protected:
    // The object of the product class of a type, or null when there is none;
    // each product class adds its types here.
    virtual ProductInfo *createByType(int type);

    // The steps of a re-registration on disk, in their order.
    enum class AsideStep {
        MarkerWritten, // the marker is in the product's folder, not moved yet
        MovedAside,    // the folder is set aside, the list names its old place
        AsideListed,   // the list names the set-aside folder
        OldUnlisted,   // the new product is listed, the old one no longer
        AsideRemoving, // the set-aside folder has a staging name, not removed yet
        MovedBack,     // the folder is back, the list names the set-aside one
        BackListed     // the list names the folder back, its marker is still there
    };
    // Called once a step is done; does nothing here.
    virtual void asideStepDone(AsideStep step);

private:
    QString m_lastStorageDir;
    // What may be done with the list file on disk.
    enum class ListState {
        Unread,  // not read yet: written only when no list exists
        Usable,  // read, absent, or set aside: may be rewritten
        Blocked  // could not be read or set aside: never overwritten
    };

    void deleteAll();
    // Loads the list file (ReadListFile without the clearing around it).
    bool loadList();
    // Removes a record from its list and deletes it; the kept lines that
    // followed it follow its predecessor.
    void removeRecord(ProductInfo *p);
    // The record of one list line, restored from its fields and its
    // metadata; null when the line does not load.
    ProductInfo *restoreRecord(const QString &line);
    // The absolute, cleaned form of a path relative to the current directory.
    static QString absolutePath(const QString &path);
    bool isBelowRoot(const QString &path) const;
    // True when a record other than except keeps its files in dir, or a
    // kept list line names dir.
    bool storageInUse(const QString &dir, const ProductInfo *except) const;
    // The records that keep their files in dir (none for an empty path).
    QVector<ProductInfo *> recordsIn(const QString &dir) const;
    // True when a field of a list line, or any field of a whole line, names
    // the folder of the absolute path absDir.
    static bool fieldNames(const QByteArray &field, const QString &absDir);
    static bool lineNames(const QByteArray &line, const QString &absDir);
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
    // A free staging folder path of this process in parent.
    QString newStagingPath(const QString &parent) const;
    // Removes a folder below the root through a staging name: renamed in
    // one step, so that a kill half-way leaves a staging folder, which the
    // next start removes, never part of a product. With reportRename,
    // asideStepDone(AsideRemoving) is called once it has that name. False
    // when it could not.
    bool removeFolder(const QString &dir, bool reportRename = false);

    // A product set aside for the re-registration of its file.
    struct Aside {
        ProductInfo *record = nullptr;
        QString original;
        QString aside;
        bool moved = false; // it had a folder of its own, which moved
    };
    bool isAside(const ProductInfo *record) const;
    // Takes the entry of a set-aside record off the list into out; false
    // when record is not set aside.
    bool takeAside(const ProductInfo *record, Aside &out);
    // True when dir is kept for the re-registration of a file other than
    // fileName.
    bool reservedForOther(const QString &dir, const QString &fileName) const;
    // Brings the set-aside folders of ended processes to an end (see
    // setAside); true when the list was changed or a folder came back, so
    // that the list is to be loaded again.
    bool resolveAsideFolders();
    // True when a record of that file name, or a kept line holding it,
    // names dir.
    bool listNames(const QString &dir, const QString &fileName) const;
    // Makes every record and kept line that names the folder from name to
    // instead; true when one did.
    bool renameListed(const QString &from, const QString &to);
    // Removes every record and kept line that names dir; true when one did.
    bool removeListed(const QString &dir);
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
    QVector<Aside> m_asides;
};

} // namespace TalirData

#endif // TALIRDATA_PRODUCTMNG_H
