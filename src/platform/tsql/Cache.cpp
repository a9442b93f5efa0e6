#include "AdaptaTSql.h"

#include "Tokens.h"

using namespace Qt::StringLiterals;

using namespace tsql;

LoteTSql CacheTSql::Traduce(const QString& texto) {
    // The shape: every literal becomes '\x01n\x01', n its place in the text.
    if (texto.contains(u'\x01')) return TraduceLote(texto);
    const std::vector<Token> tokens = Tokeniza(texto, false);
    QString forma;
    forma.reserve(texto.size());
    std::vector<QStringView> literales;
    qsizetype desde = 0;
    for (const Token& t : tokens) {
        if (t.clase != Clase::Literal) continue;
        if (t.largo < 2 || texto[t.ini + t.largo - 1] != u'\'') return TraduceLote(texto);  // unclosed
        forma += QStringView(texto).mid(desde, t.ini - desde);
        forma += u"'\x01"_s + QString::number(literales.size()) + u"\x01'"_s;
        literales.push_back(QStringView(texto).mid(t.ini, t.largo));
        desde = t.ini + t.largo;
    }
    forma += QStringView(texto).mid(desde);
    auto it = lotes_.constFind(forma);
    if (it == lotes_.constEnd()) {
        std::shared_ptr<LoteTSql> lote;
        try {
            lote = std::make_shared<LoteTSql>(TraduceLote(forma));
        } catch (const ErrorMotor&) {
            return TraduceLote(texto);  // the error, with the text's own literals
        }
        // A shape whose literals the translation read (an alias written as a literal) is not kept.
        for (const PasoLote& p : lote->pasos) {
            // Alias types read their literals and their places in the text: such a batch is translated as it is.
            if (p.clase == PasoLote::Clase::TipoAlias || p.clase == PasoLote::Clase::ConAlias)
                return TraduceLote(texto);
            for (qsizetype i = p.sql.indexOf(u'\x01'); i >= 0; i = p.sql.indexOf(u'\x01', i + 1)) {
                if (i == 0 || p.sql[i - 1] != u'\'') return TraduceLote(texto);
                i = p.sql.indexOf(u'\x01', i + 1);
                if (i < 0) return TraduceLote(texto);
            }
        }
        if (lotes_.size() >= 1024) lotes_.clear();
        it = lotes_.insert(forma, lote);
    }
    LoteTSql lote = *it.value();
    if (literales.empty()) return lote;
    for (PasoLote& p : lote.pasos) {
        qsizetype i = p.sql.indexOf(u'\x01');
        if (i < 0) continue;
        QString sql;
        sql.reserve(p.sql.size() + texto.size());
        qsizetype copiado = 0;
        for (; i >= 0; i = p.sql.indexOf(u'\x01', i + 1)) {
            const qsizetype fin = p.sql.indexOf(u'\x01', i + 1);
            const qsizetype n = p.sql.mid(i + 1, fin - i - 1).toLongLong();
            sql += QStringView(p.sql).mid(copiado, i - 1 - copiado);
            // A kept shape's placeholders are numbered by the literals of every text of that shape.
            Q_ASSERT(n >= 0 && n < static_cast<qsizetype>(literales.size()));
            sql += literales[static_cast<size_t>(n)];
            copiado = fin + 2;
            i = fin;
        }
        sql += QStringView(p.sql).mid(copiado);
        p.sql = std::move(sql);
    }
    return lote;
}
