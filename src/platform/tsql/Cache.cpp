// The translations kept by the shape of their text, and the steps that take the text's literals as parameters.
#include <algorithm>
#include <charconv>

#include "AdaptaTSql.h"

#include <QVarLengthArray>
#include "Palabras.h"
#include "Tokens.h"

using namespace Qt::StringLiterals;

using namespace tsql;

namespace tsql {

struct Hueco {
    qsizetype ini, fin;  // in the step's sql
    int literal;         // the text's literal or number that goes there
};

struct FormaTraducida {
    LoteTSql lote;
    std::vector<std::vector<Hueco>> huecos;  // by step
};

}  // namespace tsql

namespace {

// A literal or a number of the text, apart from the shape.
struct Marca {
    qsizetype ini, largo;
    bool numero;
};

struct Plantilla {
    QString forma;
    std::vector<Marca> marcas;
};

// A number stands in the shape as a marker no text writes, integer or decimal as the number is, holding its
// place n: kMarcador + n. All markers have fifteen digits, so none is the start of another.
constexpr qint64 kMarcador = 777000000000000;
const QString kPrefijo = u"7770000"_s;
// The literals a statement takes as parameters at most: SQLite's least limit of them.
constexpr size_t kMaximo = 999;

// Writes a number at the end of a text without a QString of its own: every literal and number of every statement
// the system sends writes its place so.
void AgregaCifras(QString& texto, qint64 n) {
    char cifras[24];
    [[maybe_unused]] const auto [fin, error] = std::to_chars(cifras, cifras + sizeof cifras, n);
    Q_ASSERT(error == std::errc());
    texto += QLatin1StringView(cifras, fin - cifras);
}

void AgregaMarcador(QString& texto, size_t n, bool decimal) {
    AgregaCifras(texto, kMarcador + static_cast<qint64>(n));
    if (decimal) texto += ".5"_L1;
}

QString Marcador(size_t n, bool decimal) {
    QString marcador;
    AgregaMarcador(marcador, n, decimal);
    return marcador;
}

// The longest number that stands apart: a decimal's 38 digits and its point.
constexpr qsizetype kCifras = 40;

// A number that may stand apart: digits with at most one point, not part of 0x..., $20.00 or a float's exponent,
// and an integer that SQLite reads as an integer.
bool NumeroAparte(const QString& texto, const Token& t) {
    const QStringView n = QStringView(texto).mid(t.ini, t.largo);
    if (n.size() > kCifras || n.count(u'.') > 1) return false;
    for (QChar c : n)
        if (!c.isDigit() && c != u'.') return false;
    if (t.ini > 0 && (texto[t.ini - 1] == u'$' || EsLetra(texto[t.ini - 1]))) return false;
    const qsizetype fin = t.ini + t.largo;
    if (fin < texto.size() && (EsLetra(texto[fin]) || texto[fin].isDigit() || texto[fin] == u'.')) return false;
    bool entero = true;
    if (!n.contains(u'.')) static_cast<void>(n.toLongLong(&entero));
    return entero;
}

// The numbers of an INSERT, UPDATE or DELETE stand apart, up to an ORDER or GROUP BY, where a number is a
// column's place.
bool NumerosAparte(const QString& texto, const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
        if (t.clase == Clase::Blanco || t.clase == Clase::Comentario) continue;
        const QStringView w = QStringView(texto).mid(t.ini, t.largo);
        return t.clase == Clase::Palabra && EnLista(w, {"INSERT"_L1, "UPDATE"_L1, "DELETE"_L1});
    }
    return false;
}

// The shape: every literal becomes '\x01n\x01', every number apart its marker, n its place among them. Numbers
// stay in the shape when one left in it could be taken for a marker.
Plantilla Forma(const QString& texto, const std::vector<Token>& tokens, bool numeros) {
    Plantilla p;
    p.forma.reserve(texto.size() + 16);
    qsizetype desde = 0;
    bool trasBy = false;
    for (const Token& t : tokens) {
        const QStringView w = QStringView(texto).mid(t.ini, t.largo);
        if (t.clase == Clase::Palabra && IgualPalabra(w, "BY"_L1)) trasBy = true;
        const bool numero = numeros && !trasBy && t.clase == Clase::Numero && NumeroAparte(texto, t);
        if (numeros && !numero && t.clase == Clase::Numero && w.startsWith(kPrefijo))
            return Forma(texto, tokens, false);
        // A literal over lines stays in the shape, whose steps know the lines they start on.
        if ((t.clase != Clase::Literal || w.contains(u'\n')) && !numero) continue;
        p.forma += QStringView(texto).mid(desde, t.ini - desde);
        if (numero) {
            AgregaMarcador(p.forma, p.marcas.size(), w.contains(u'.'));
        } else {
            p.forma += "'\x01"_L1;
            AgregaCifras(p.forma, static_cast<qint64>(p.marcas.size()));
            p.forma += "\x01'"_L1;
        }
        p.marcas.push_back({t.ini, t.largo, numero});
        desde = t.ini + t.largo;
    }
    p.forma += QStringView(texto).mid(desde);
    return p;
}

// Whether SQLite would read something of the step as a parameter of its own ("?", ":x", "@x", "$x"): the step
// is then run as text, its literals written in it.
bool TieneParametros(const QString& sql) {
    for (const Token& t : Tokeniza(sql, false))
        if (t.clase == Clase::Simbolo || t.clase == Clase::Palabra)
            if (const QChar c = sql[t.ini]; c == u'?' || c == u':' || c == u'@' || c == u'$') return true;
    return false;
}

// A SELECT whose values all stand after its first FROM: it keeps its prepared statement as an INSERT, UPDATE or
// DELETE does. A value among its columns would name its column by the parameter, not by the value's text.
bool EsConsulta(const QString& sql, const std::vector<Hueco>& huecos) {
    if (!QStringView(sql).trimmed().startsWith("SELECT"_L1, Qt::CaseInsensitive)) return false;
    const qsizetype from = sql.indexOf(" FROM "_L1, 0, Qt::CaseInsensitive);
    return from >= 0 && std::all_of(huecos.begin(), huecos.end(), [from](const Hueco& h) { return h.ini > from; });
}

// The value a literal or number of the text binds. A number is read as SQLite reads it written, in any locale.
ParametroTSql Valor(const QString& texto, const Marca& m) {
    ParametroTSql v;
    const QStringView t = QStringView(texto).mid(m.ini, m.largo);
    if (!m.numero) {
        v.texto = t.mid(1, t.size() - 2).toString();
        if (v.texto.contains(u'\'')) v.texto.replace(u"''"_s, u"'"_s);
        return v;
    }
    char cifras[kCifras];
    const qsizetype n = t.size();
    Q_ASSERT(n <= kCifras);
    for (qsizetype i = 0; i < n; ++i) cifras[i] = static_cast<char>(t[i].unicode());
    if (t.contains(u'.')) {
        v.clase = ParametroTSql::Clase::Real;
        std::from_chars(cifras, cifras + n, v.real);
    } else {
        v.clase = ParametroTSql::Clase::Entero;
        std::from_chars(cifras, cifras + n, v.entero);
    }
    return v;
}

// The places of a translated shape's values in each step, and the steps' texts with parameters; nullptr when
// the translation read a value (an alias written as a literal, a style number) instead of carrying it.
std::shared_ptr<const FormaTraducida> Analiza(LoteTSql lote, const std::vector<Marca>& marcas) {
    auto forma = std::make_shared<FormaTraducida>();
    std::vector<int> vistos(marcas.size(), 0);
    for (const PasoLote& p : lote.pasos) {
        // Alias types read their literals and their places in the text: such a batch is translated as it is.
        if (p.clase == PasoLote::Clase::TipoAlias || p.clase == PasoLote::Clase::ConAlias) return nullptr;
        std::vector<Hueco> huecos;
        for (qsizetype i = p.sql.indexOf(u'\x01'); i >= 0; i = p.sql.indexOf(u'\x01', i + 1)) {
            const qsizetype fin = p.sql.indexOf(u'\x01', i + 1);
            if (i == 0 || p.sql[i - 1] != u'\'' || fin < 0 || fin + 1 >= p.sql.size() || p.sql[fin + 1] != u'\'')
                return nullptr;
            bool ok = false;
            const qsizetype n = QStringView(p.sql).mid(i + 1, fin - i - 1).toLongLong(&ok);
            if (!ok || n < 0 || n >= static_cast<qsizetype>(marcas.size()) || marcas[n].numero) return nullptr;
            huecos.push_back({i - 1, fin + 2, static_cast<int>(n)});
            i = fin;
        }
        if (p.sql.contains(kPrefijo)) {
            qsizetype numeros = 0;
            for (const Token& t : Tokeniza(p.sql, false)) {
                const QStringView w = QStringView(p.sql).mid(t.ini, t.largo);
                if (t.clase != Clase::Numero || !w.startsWith(kPrefijo)) continue;
                const qsizetype n = w.left(15).toLongLong() - kMarcador;
                if (n < 0 || n >= static_cast<qsizetype>(marcas.size()) || !marcas[n].numero ||
                    w != Marcador(n, w.contains(u'.')))
                    return nullptr;
                huecos.push_back({t.ini, t.ini + t.largo, static_cast<int>(n)});
                ++vistos[n], ++numeros;
            }
            // A marker in a literal or a name: the translation wrote the number into a text.
            if (p.sql.count(kPrefijo) != numeros) return nullptr;
        }
        std::sort(huecos.begin(), huecos.end(), [](const Hueco& a, const Hueco& b) { return a.ini < b.ini; });
        forma->huecos.push_back(std::move(huecos));
    }
    for (size_t n = 0; n < marcas.size(); ++n)
        if (marcas[n].numero && vistos[n] == 0) return nullptr;
    for (size_t i = 0; i < lote.pasos.size(); ++i) {
        PasoLote& p = lote.pasos[i];
        if (p.clase != PasoLote::Clase::Sentencia || !(p.cuenta || EsConsulta(p.sql, forma->huecos[i])) ||
            p.definicion || marcas.size() > kMaximo || TieneParametros(p.sql))
            continue;
        QString sql;
        qsizetype copiado = 0;
        for (const Hueco& h : forma->huecos[i]) {
            sql += QStringView(p.sql).mid(copiado, h.ini - copiado);
            sql += u'?' + QString::number(h.literal + 1);
            copiado = h.fin;
        }
        sql += QStringView(p.sql).mid(copiado);
        p.sqlParametros = std::move(sql);
    }
    forma->lote = std::move(lote);
    return forma;
}

// The shape's translation, made and kept on its first use; nullptr when it does not translate apart from its
// values. Raises as TraduceLote does.
std::shared_ptr<const FormaTraducida> Busca(QHash<QString, std::shared_ptr<const FormaTraducida>>& formas,
                                            const Plantilla& plantilla) {
    auto it = formas.constFind(plantilla.forma);
    if (it != formas.constEnd()) return it.value();
    std::shared_ptr<const FormaTraducida> traducida = Analiza(TraduceLote(plantilla.forma), plantilla.marcas);
    if (formas.size() >= 1024) formas.clear();
    formas.insert(plantilla.forma, traducida);
    return traducida;
}

// Writes each step's text with the values in place of the shape's markers: the text a step runs as when its
// kept statement cannot serve, and by which the runner's changes to a step are seen. literal(n) is place n's.
template <typename Literal>
void EscribeValores(const FormaTraducida& forma, LoteTSql& lote, Literal literal) {
    for (size_t i = 0; i < lote.pasos.size(); ++i) {
        const std::vector<Hueco>& huecos = forma.huecos[i];
        if (huecos.empty()) continue;
        const QString& sqlForma = forma.lote.pasos[i].sql;
        QString sql;
        sql.reserve(sqlForma.size() + 64);
        qsizetype copiado = 0;
        for (const Hueco& h : huecos) {
            // A kept shape's places are numbered by the values of every text of that shape.
            Q_ASSERT(h.literal >= 0 && static_cast<size_t>(h.literal) < lote.parametros.size());
            sql += QStringView(sqlForma).mid(copiado, h.ini - copiado);
            sql += literal(static_cast<size_t>(h.literal));
            copiado = h.fin;
        }
        sql += QStringView(sqlForma).mid(copiado);
        lote.pasos[i].sql = std::move(sql);
    }
}

// A batch of one step with its kept statement runs through that statement or not at all here: its text needs no
// literals written, and is left marked.
bool SoloGuardada(LoteTSql& lote) {
    if (lote.pasos.size() != 1 || lote.pasos.front().sqlParametros.isEmpty() || lote.parametros.empty()) return false;
    lote.marcado = true;
    return true;
}

// Up to where a command's numbers may stand apart: an INSERT, UPDATE or DELETE's, up to an ORDER or GROUP BY;
// nowhere in any other statement.
qsizetype NumerosHasta(const QString& texto) {
    std::vector<Token> tokens;
    try {
        tokens = Tokeniza(texto, true);
    } catch (const ErrorMotor&) {
        return 0;
    }
    if (!NumerosAparte(texto, tokens)) return 0;
    for (const Token& t : tokens)
        if (t.clase == Clase::Palabra && IgualPalabra(QStringView(texto).mid(t.ini, t.largo), "BY"_L1)) return t.ini;
    return texto.size();
}

}  // namespace

LoteTSql CacheTSql::Traduce(const QString& texto, bool conLiterales) {
    if (texto.contains(u'\x01')) return TraduceLote(texto);
    std::vector<Token> tokens;
    try {
        // A literal left open ("'a''" ends in a doubled quote, not a closing one) has no shape.
        tokens = Tokeniza(texto, true);
    } catch (const ErrorMotor&) {
        return TraduceLote(texto);  // the text's own error
    }
    std::shared_ptr<const FormaTraducida> forma;
    Plantilla plantilla;
    try {
        const bool numeros = NumerosAparte(texto, tokens);
        plantilla = Forma(texto, tokens, numeros);
        forma = Busca(formas_, plantilla);
        if (!forma && numeros) {
            plantilla = Forma(texto, tokens, false);
            forma = Busca(formas_, plantilla);
        }
    } catch (const ErrorMotor&) {
        return TraduceLote(texto);  // the error, with the text's own literals
    }
    if (!forma) return TraduceLote(texto);
    LoteTSql lote = forma->lote;
    if (plantilla.marcas.empty()) return lote;
    lote.parametros.reserve(plantilla.marcas.size());
    for (const Marca& m : plantilla.marcas) lote.parametros.push_back(Valor(texto, m));
    if (!conLiterales && SoloGuardada(lote)) return lote;
    EscribeValores(*forma, lote, [&](size_t n) {
        const Marca& m = plantilla.marcas[n];
        return QStringView(texto).mid(m.ini, m.largo);
    });
    return lote;
}

std::optional<LoteTSql> CacheTSql::TraduceConValores(const QString& texto, const QList<qsizetype>& marcas,
                                                     const std::vector<ValorAparte>& valores,
                                                     const std::function<QString(size_t)>& literal) {
    Q_ASSERT(static_cast<size_t>(marcas.size()) == valores.size());
    if (valores.size() > kMaximo) return std::nullopt;
    auto it = !ultimoTexto_.isNull() && texto == ultimoTexto_ ? ultimaOrden_ : ordenes_.find(texto);
    if (it == ordenes_.end()) {
        if (texto.contains(u'\x01') || texto.contains(kPrefijo)) return std::nullopt;
        if (ordenes_.size() >= 1024) ordenes_.clear();
        it = ordenes_.insert(texto, Orden{NumerosHasta(texto), {}, {}});
    }
    ultimoTexto_ = texto, ultimaOrden_ = it;
    // The kinds of the values: the shape, when every value is bound.
    // Kept on the stack, and the markers' values too: a command sent row after row allocates nothing for them.
    QVarLengthArray<char16_t, 32> clases(static_cast<qsizetype>(valores.size()));
    bool todos = true;
    for (size_t i = 0; i < valores.size(); ++i) {
        const ValorAparte& v = valores[i];
        todos = todos && v.ligado;
        clases[static_cast<qsizetype>(i)] = !v.ligado ? u'n' : char16_t(u'0' + static_cast<int>(v.parametro.clase));
    }
    const QStringView vistas(clases.constData(), clases.size());
    std::shared_ptr<const FormaTraducida> forma = todos && it->clases == vistas ? it->forma : nullptr;
    QVarLengthArray<size_t, 32> deMarca;  // the value each marker stands for
    if (forma) {
        for (size_t i = 0; i < valores.size(); ++i)
            if (valores[i].parametro.clase == ParametroTSql::Clase::Texto || marcas[i] < it->numerosHasta)
                deMarca.push_back(i);
    } else {
        Plantilla plantilla;
        plantilla.forma.reserve(texto.size() + 16 * marcas.size());
        qsizetype copiado = 0;
        for (size_t i = 0; i < valores.size(); ++i) {
            const ValorAparte& v = valores[i];
            const qsizetype en = marcas[static_cast<qsizetype>(i)];
            Q_ASSERT(texto[en] == u'?');
            plantilla.forma += QStringView(texto).mid(copiado, en - copiado);
            copiado = en + 1;
            const bool numero = v.parametro.clase != ParametroTSql::Clase::Texto;
            if (!v.ligado || (numero && en >= it->numerosHasta)) {
                plantilla.forma += literal(i);
                continue;
            }
            const size_t n = plantilla.marcas.size();
            if (numero) {
                AgregaMarcador(plantilla.forma, n, v.parametro.clase == ParametroTSql::Clase::Real);
            } else {
                plantilla.forma += "'\x01"_L1;
                AgregaCifras(plantilla.forma, static_cast<qint64>(n));
                plantilla.forma += "\x01'"_L1;
            }
            plantilla.marcas.push_back({0, 0, numero});
            deMarca.push_back(i);
        }
        plantilla.forma += QStringView(texto).mid(copiado);
        try {
            forma = Busca(formas_, plantilla);
        } catch (const ErrorMotor&) {
            return std::nullopt;
        }
        if (!forma) return std::nullopt;
        if (todos) it->clases = vistas.toString(), it->forma = forma;
    }
    LoteTSql lote = forma->lote;
    lote.parametros.reserve(static_cast<size_t>(deMarca.size()));
    for (size_t i : deMarca) lote.parametros.push_back(valores[i].parametro);
    if (SoloGuardada(lote)) return lote;
    std::vector<QString> literales;
    literales.reserve(lote.parametros.size());
    for (const ParametroTSql& p : lote.parametros) literales.push_back(LiteralSqlite(p));
    EscribeValores(*forma, lote, [&](size_t n) { return QStringView(literales[n]); });
    return lote;
}
