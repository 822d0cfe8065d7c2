#include "AppEntry.h"

#include <QApplication>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // A registration makes and frees image grids of tens of MB on several
    // threads: as mappings of their own they go back to the system when
    // freed, instead of staying resident in each thread's heap.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    return AppEntry::run(QApplication::arguments());
}
