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

    QString saveBaseDir;
    QString parameterPath;
    QVector<ProductInfo *> products;
    QVector<ProductInfo *> comProducts;

protected:
    // The object of the product class of a type, or null when there is none;
    // each product class adds its types here.
    virtual ProductInfo *createByType(int type);

private:
    // What may be done with the list file on disk.
    enum class ListState {
        Unread,  // not read yet: written only when no list exists
        Usable,  // read, absent, or set aside: may be rewritten
        Blocked  // could not be read or set aside: never overwritten
    };

    void deleteAll();
    // The absolute, cleaned form of a path relative to the current directory.
    static QString absolutePath(const QString &path);
    bool isBelowRoot(const QString &path) const;
    // True when a record other than except keeps its files in dir.
    bool storageInUse(const QString &dir, const ProductInfo *except) const;
    // Removes the storage directory of a failed registration, keeping the
    // product file it was asked to register when that lies inside.
    void removeFailedStorage(const QString &dir, const QString &source);
    // Removes the empty folders between dir and the storage root.
    void pruneEmptyParents(const QString &dir);
    // Sets an unreadable list aside under a new name; false when it could not.
    bool setListAside(const QString &path);

    ListState m_listState = ListState::Unread;
    QString m_root;
    // List lines of product types that this build has no class for: kept
    // as read and written back, so that the entries (and their storage
    // directories) are not lost by a rewrite.
    QStringList m_keptLines;
};

} // namespace TalirData

#endif // TALIRDATA_PRODUCTMNG_H
