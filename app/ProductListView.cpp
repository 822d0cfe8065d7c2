/*
 * Turns product records into table cells on request: text, alignment, row colour and check state
 * are worked out from the record at each call, and none of it is kept. Ticks and display item
 * choices go straight back into the record, so the model and the rest of the program see the same
 * flags. Whoever changes productList itself must do so between BeginReset() and EndReset(), since
 * a view holds on to the old row count until then.
 */
#include "ProductListView.h"

#include "TalirData/CommonUtil.h"
#include "TalirData/ProductInfo.h"

#include <QBrush>
#include <QColor>
#include <QDebug>

#include <exception>

namespace {
// Marks a pass, scene or frame number that the record lacks.
constexpr int kNone = -999;

// The QVariant holds either kind of cell: 12 stays the number 12, while -999 becomes the text "-".
QVariant numberOrDash(int v)
{
    if (v == kNone)
        return QStringLiteral("-");
    return v;
}
} // namespace

ProductListView::ProductListView(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ProductListView::~ProductListView() = default;

int ProductListView::rowCount(const QModelIndex &) const
{
    return productList.size();
}

int ProductListView::columnCount(const QModelIndex &) const
{
    return COL_COUNT;
}

QVariant ProductListView::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers get an invalid value too, so the row numbers that Qt's base model would supply
    // do not appear.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case COL_CHECK: return QString();
    case COL_SATELLITE: return tr("衛星名");
    case COL_SENSOR: return tr("センサ");
    case COL_BAND: return tr("バンド");
    case COL_LEVEL: return tr("処理レベル");
    case COL_CODE: return tr("コード");
    case COL_PASS: return tr("パス番号");
    case COL_SCENE: return tr("シーン");
    case COL_FRAME: return tr("フレーム");
    case COL_START: return tr("観測開始時刻");
    case COL_END: return tr("観測終了時刻");
    case COL_DISPITEM: return tr("表示項目");
    case COL_VIEWER: return tr("Viewer");
    case COL_FILENAME: return tr("ファイル名");
    default: return QVariant();
    }
}

QString ProductListView::getBandString(TalirData::BandType band) const
{
    switch (band) {
    case TalirData::BandType::SWIR: return QStringLiteral("SWIR");
    case TalirData::BandType::TIR: return QStringLiteral("TIR");
    case TalirData::BandType::BWD: return QStringLiteral("BWD");
    case TalirData::BandType::FWD: return QStringLiteral("FWD");
    default: return QStringLiteral("-");
    }
}

QVariant ProductListView::displayText(TalirData::ProductInfo &p, int column) const
{
    switch (column) {
    case COL_SATELLITE:
        return p.satelliteName == QLatin1String("TALIR2") ? QStringLiteral("TALIR-2") : p.satelliteName;
    case COL_SENSOR:
        if (p.sensorName == QLatin1String("CAI2"))
            return QStringLiteral("CAI-2");
        if (p.sensorName == QLatin1String("FTS2"))
            return QStringLiteral("FTS-2");
        return p.sensorName;
    case COL_BAND: return getBandString(p.band);
    case COL_LEVEL: return TalirData::CommonUtil::cnvLevelToString(p.Level);
    case COL_CODE: return p.code;
    case COL_PASS: return numberOrDash(p.pass);
    case COL_SCENE: return numberOrDash(p.scene);
    case COL_FRAME: return numberOrDash(p.frameNum);
    // Keeps the length of "yyyy-MM-dd HH:mm:ss", so that fractions of a second after it are cut
    // off; a shorter text passes unchanged.
    case COL_START: return p.startDate.left(19);
    case COL_END: return p.endDate.left(19);
    case COL_DISPITEM:
        // The order of the tests matters: a record with an item list but no chosen item still
        // shows "-". With both, the text is empty although dispItem is set; only an item without a
        // list is shown as text.
        if (p.dispItem.isEmpty())
            return QStringLiteral("-");
        if (!p.dispItemList.isEmpty())
            return QString();
        return p.dispItem;
    case COL_VIEWER:
        return p.isShowViewerProduct() ? QString() : QStringLiteral("-");
    case COL_FILENAME: return p.fileName;
    default: return QVariant();
    }
}

QVariant ProductListView::data(const QModelIndex &index, int role) const
{
    // The row is compared with the list as it is now, because an index may have been made when the
    // list was longer.
    if (!index.isValid() || index.row() < 0 || index.row() >= productList.size())
        return QVariant();
    try {
        TalirData::ProductInfo *p = productList.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return displayText(*p, index.column());
        case Qt::TextAlignmentRole:
            // Without a horizontal flag, file names start at the left edge; all other columns are
            // centred.
            if (index.column() == COL_FILENAME)
                return int(Qt::AlignVCenter);
            return int(Qt::AlignCenter);
        case Qt::BackgroundRole:
            // The column is not looked at, so the colour covers the whole row.
            return p->isOnMap ? QBrush(QColor(QStringLiteral("#4fa2a9"))) : QBrush(Qt::white);
        case Qt::CheckStateRole:
            // A view draws a check box wherever this role yields a valid value. Returning
            // Qt::Unchecked for the other columns would put an empty box in them.
            if (index.column() == COL_CHECK)
                return p->isChecked ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        default:
            return QVariant();
        }
    } catch (const std::exception &) {
        qDebug() << "data err";
        return QVariant();
    }
}

bool ProductListView::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= productList.size())
        return false;
    // Any role is accepted for this column, so the edit role of a delegate arrives here as well.
    if (index.column() == COL_DISPITEM) {
        productList[index.row()]->dispItem = value.toString();
        return true;
    }
    if (index.column() == COL_CHECK && role == Qt::CheckStateRole) {
        // The value is a Qt::CheckState number: 2 (Checked) sets the flag, 0 and 1 clear it. The
        // empty role list in the signal tells views that every role of the cell may have changed.
        productList[index.row()]->isChecked = value.toUInt() == Qt::Checked;
        emit dataChanged(index, index, {});
        return true;
    }
    return false;
}

Qt::ItemFlags ProductListView::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == COL_CHECK) {
        f |= Qt::ItemIsUserCheckable;
    } else if (index.column() == COL_DISPITEM) {
        f |= Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // flags() has no row check before this point, so the row is tested before the record is
        // read. Editing needs at least two items, as a single one leaves nothing to choose.
        if (index.row() >= 0 && index.row() < productList.size()
            && productList.at(index.row())->dispItemList.size() >= 2)
            f |= Qt::ItemIsEditable;
    } else {
        f |= Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    }
    return f;
}

void ProductListView::initViewList()
{
    // qAsConst keeps the loop from detaching the shared vector; the records behind the pointers
    // can still be written. No signal is sent, so the caller has to have the view redrawn.
    for (TalirData::ProductInfo *p : qAsConst(productList))
        p->isOnMap = false;
}

void ProductListView::init()
{
    for (TalirData::ProductInfo *p : qAsConst(productList)) {
        p->isOnMap = false;
        p->isChecked = false;
    }
}

void ProductListView::BeginReset()
{
    // Must come before the first change to productList; views drop their indexes and selection
    // with the reset.
    beginResetModel();
}

void ProductListView::EndReset()
{
    endResetModel();
}
