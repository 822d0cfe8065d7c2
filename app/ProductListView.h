#ifndef PRODUCTLISTVIEW_H
#define PRODUCTLISTVIEW_H

#include "TalirData/TalirTypes.h"

#include <QAbstractTableModel>
#include <QVector>

namespace TalirData {
class ProductInfo;
}

// The model of the main window's library table: one row per product record
// of productList (borrowed from the library, never owned), 14 columns, a
// check box in column 0 and the rows of products on the map in their own
// colour.
class ProductListView : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY(ProductListView)

public:
    enum Column {
        COL_CHECK = 0,
        COL_SATELLITE,
        COL_SENSOR,
        COL_BAND,
        COL_LEVEL,
        COL_CODE,
        COL_PASS,
        COL_SCENE,
        COL_FRAME,
        COL_START,
        COL_END,
        COL_DISPITEM,
        COL_VIEWER,
        COL_FILENAME,
        COL_COUNT
    };

    explicit ProductListView(QObject *parent = nullptr);
    ~ProductListView() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QString getBandString(TalirData::BandType band) const;

    // Clears the on-map flag of every record.
    void initViewList();
    // Clears the on-map and the checked flag of every record.
    void init();

    void BeginReset();
    void EndReset();

    QVector<TalirData::ProductInfo *> productList;

private:
    QVariant displayText(TalirData::ProductInfo &p, int column) const;
};

#endif // PRODUCTLISTVIEW_H
