#include "AdaptaTSql.h"

#include "Tokens.h"

using namespace tsql;

QString TablaBaseDe(const QString& sentencia) {
    const std::vector<Token> tokens = Tokeniza(sentencia, false);
    const qsizetype n = static_cast<qsizetype>(tokens.size());
    auto texto = [&](qsizetype k) { return QStringView(sentencia).mid(tokens[k].ini, tokens[k].largo); };
    auto siguiente = [&](qsizetype k) {
        while (k < n && (tokens[k].clase == Clase::Blanco || tokens[k].clase == Clase::Comentario)) ++k;
        return k;
    };
    int nivel = 0;
    for (qsizetype k = 0; k < n; ++k) {
        if (tokens[k].clase == Clase::Simbolo) {
            if (texto(k) == u"(") ++nivel;
            if (texto(k) == u")") --nivel;
            continue;
        }
        if (nivel != 0 || tokens[k].clase != Clase::Palabra || texto(k).compare(u"FROM", Qt::CaseInsensitive) != 0)
            continue;
        // FROM [owner.]name, then nothing that joins another table.
        qsizetype j = siguiente(k + 1);
        QString nombre;
        while (j < n && (tokens[j].clase == Clase::Palabra || tokens[j].clase == Clase::Nombre)) {
            nombre = texto(j).toString();
            const qsizetype punto = siguiente(j + 1);
            if (punto < n && texto(punto) == u".") {
                j = siguiente(punto + 1);
                continue;
            }
            break;
        }
        if (nombre.startsWith(u'[') || nombre.startsWith(u'"')) nombre = nombre.mid(1, nombre.size() - 2);
        int dentro = 0;
        for (qsizetype m = j + 1; m < n; ++m) {
            if (tokens[m].clase == Clase::Simbolo && texto(m) == u"(") ++dentro;
            if (tokens[m].clase == Clase::Simbolo && texto(m) == u")") --dentro;
            if (tokens[m].clase == Clase::Simbolo && texto(m) == u"," && dentro == 0) return {};
            if (tokens[m].clase == Clase::Palabra && texto(m).compare(u"JOIN", Qt::CaseInsensitive) == 0) return {};
        }
        return nombre;
    }
    return {};
}
