// The column definitions of CREATE TABLE and ALTER TABLE ADD, and the triggers of their typed columns.
#include "Traductor.h"

#include "Errores.h"
#include "Esquema.h"
#include "Funciones.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

// Reads a column definition ahead: its name, type, IDENTITY and PRIMARY KEY, so that the pass writes the
// type SQLite needs where the type stands.
void Traductor::PlaneaColumna(qsizetype k) {
    plan_ = {};
    const qsizetype tipo = Sig(k + 1);
    if (Es(tipo, "AS"_L1)) {
        // A computed column is SQLite's generated column: computed when read, or kept (PERSISTED) as STORED.
        plan_.nombre = k;
        const qsizetype abre = Sig(tipo + 1);
        if (!EsSimbolo(abre, u"(")) FallaSintaxis(102, QStringLiteral("Incorrect syntax near 'AS'."));
        if (Es(Sig(Cierre(abre) + 1), "PERSISTED"_L1)) plan_.persistida = Sig(Cierre(abre) + 1);
        return;
    }
    if (tipo >= hasta_ || (Tok(tipo).clase != Clase::Palabra && Tok(tipo).clase != Clase::Nombre)) return;
    plan_.nombre = k;
    plan_.tipo = tipo;
    plan_.finTipo = tipo;
    // [dbo].[tipo]: only an alias type has a schema.
    const bool conEsquema = EsSimbolo(Sig(tipo + 1), u".");
    if (conEsquema) plan_.finTipo = Sig(Sig(tipo + 1) + 1);
    const QString tipoPlano = NombrePlano(Texto(tipo));
    const QStringView palabra = tipoPlano;
    plan_.texto = EsTipoTexto(palabra);
    plan_.fecha = EsTipoFecha(palabra);
    if (EsSimbolo(Sig(tipo + 1), u"(")) {
        plan_.finTipo = Cierre(Sig(tipo + 1));
        bool numero = false;
        const qsizetype arg = Sig(Sig(tipo + 1) + 1);
        if (arg < hasta_) plan_.largo = Texto(arg).toLong(&numero);
        if (!numero) plan_.largo = -1;
    }
    if (EnLista(palabra, {"text"_L1, "ntext"_L1})) plan_.largo = -1;
    if (EnLista(palabra, {"xml"_L1, "sql_variant"_L1, "geography"_L1, "geometry"_L1, "hierarchyid"_L1, "timestamp"_L1,
                          "rowversion"_L1, "datetimeoffset"_L1, "time"_L1}))
        NoAdmite(QStringLiteral("el tipo %1").arg(palabra.toString()));
    int nivel = 0;
    bool primaria = false, nulidad = false;
    qsizetype defecto = -1, finDefecto = -1, restriccion = -1;
    std::vector<std::pair<qsizetype, qsizetype>> noNulo;
    for (qsizetype j = Sig(plan_.finTipo + 1); j < hasta_; j = Sig(j + 1)) {
        if (EsSimbolo(j, u"(")) ++nivel;
        if (EsSimbolo(j, u")") && --nivel < 0) break;
        if (nivel == 0 && EsSimbolo(j, u",")) break;
        if (nivel != 0) continue;
        if (Es(j, "IDENTITY"_L1)) {
            plan_.identidad = plan_.finIdentidad = j;
            if (EsSimbolo(Sig(j + 1), u"(")) {
                plan_.finIdentidad = Cierre(Sig(j + 1));
                QString argumentos;
                for (qsizetype a = Sig(j + 1); a <= plan_.finIdentidad && a < hasta_; ++a)
                    if (Tok(a).clase != Clase::Blanco) argumentos += Texto(a);
                // The seed is where SQLite's numbering starts: its sequence one below it. SQLite numbers from 1
                // up, by 1.
                bool entera = false;
                const qlonglong semilla = argumentos.mid(1).section(u',', 0, 0).toLongLong(&entera);
                if (!entera || semilla < 1 || !argumentos.endsWith(u",1)"_s))
                    NoAdmite(QStringLiteral("IDENTITY con una semilla menor que 1 o un incremento distinto de 1"));
                if (semilla != 1 && tipo_ == Tipo::CreaTabla)
                    despues << u"INSERT INTO "_s + (temporal_ ? u"temp."_s : QString()) +
                                   u"sqlite_sequence (name, seq) VALUES ("_s + LiteralSql(tablaPlana_) + u", "_s +
                                   QString::number(semilla - 1) + u')';
            }
        }
        if (Es(j, "PRIMARY"_L1) && Es(Sig(j + 1), "KEY"_L1)) primaria = true, plan_.clave = Sig(j + 1);
        if (Es(j, "COLLATE"_L1)) plan_.collate = true;
        if (Es(j, "NOT"_L1) && Es(Sig(j + 1), "NULL"_L1)) noNulo.push_back({j, Sig(j + 1)});
        if (Es(j, "NULL"_L1) && !Es(Ant(j), "DEFAULT"_L1)) nulidad = true;
        if (Es(j, "CONSTRAINT"_L1)) restriccion = j;
        if (Es(j, "DEFAULT"_L1)) {
            defecto = j;
            const qsizetype expr = Sig(j + 1);
            finDefecto = expr;
            if (EsSimbolo(expr, u"("))
                finDefecto = Cierre(expr);
            else if (EsSimbolo(Sig(expr + 1), u"("))
                finDefecto = Cierre(Sig(expr + 1));
            if (restriccion >= 0 && Sig(Sig(restriccion + 1) + 1) != j) restriccion = -1;
        }
    }
    plan_.conDefecto = defecto >= 0;
    // An alias type: the runner writes its base type in, and its NOT NULL unless the column says.
    if (conEsquema || !EsTipoDelServidor(palabra))
        alias.push_back({NombrePlano(Texto(plan_.finTipo)), InicioDe(tipo) - InicioDe(Sig(desde_)),
                         FinDe(plan_.finTipo) - InicioDe(tipo), nulidad});
    if (tipo_ == Tipo::AlteraTabla && defecto >= 0 && finDefecto < hasta_)
        AgregaDefectoCalculado(k, defecto, finDefecto, restriccion, noNulo);
    if (plan_.identidad >= 0 && !primaria && tipo_ == Tipo::CreaTabla) primaria = MueveClaveDeTabla(k);
    // A table without a primary key, as the table designer makes it before adding one on the IDENTITY column: that
    // column is SQLite's numbering key from the start, and the key added later takes its name.
    if (plan_.identidad >= 0 && !primaria && tipo_ == Tipo::CreaTabla && !TieneClavePrimaria())
        primaria = plan_.claveDeTabla = true;
    if (plan_.identidad >= 0 && !primaria) {
        if (tipo_ == Tipo::AlteraTabla) NoAdmite(QStringLiteral("agregar una columna IDENTITY a una tabla"));
        NoAdmite(QStringLiteral("IDENTITY en una columna que no es la clave primaria"));
    }
}

// A default that is not a constant: SQLite will not add a column with it. The column is added without it;
// the rows there get it when the column may not be null, and a trigger gives it to new rows that leave the
// column out.
void Traductor::AgregaDefectoCalculado(qsizetype k, qsizetype defecto, qsizetype finDefecto, qsizetype restriccion,
                                       const std::vector<std::pair<qsizetype, qsizetype>>& noNulo) {
    bool llamada = false;
    for (qsizetype j = Sig(defecto + 1); j <= finDefecto; ++j)
        if (Tok(j).clase == Clase::Palabra && EsSimbolo(Sig(j + 1), u"(")) llamada = true;
    if (llamada) {
        QString valor;
        TraduceSinDefinicion(Sig(defecto + 1), finDefecto + 1, valor);
        omitidos_.push_back({restriccion >= 0 ? restriccion : defecto, finDefecto});
        for (const auto& par : noNulo) omitidos_.push_back(par);
        const QString columna = NombreSqlite(Texto(k));
        if (!noNulo.empty()) despues << u"UPDATE "_s + tablaSqlite_ + u" SET "_s + columna + u" = ("_s + valor + u')';
        despues << u"CREATE "_s + (temporal_ ? u"TEMP "_s : QString()) + u"TRIGGER "_s +
                       Entrecomilla(u"tsql_d_"_s + ParteDeDisparador(tablaPlana_) + u'_' +
                                    ParteDeDisparador(NombrePlano(Texto(k)))) +
                       u" AFTER INSERT ON "_s + tablaSqlite_ + u" FOR EACH ROW WHEN NEW."_s + columna +
                       u" IS NULL BEGIN UPDATE "_s + tablaSqlite_ + u" SET "_s + columna + u" = ("_s + valor +
                       u") WHERE rowid = NEW.rowid; END"_s;
    }
}

bool Traductor::TieneClavePrimaria() const {
    for (qsizetype j = desde_; j < hasta_; j = Sig(j + 1))
        if (Es(j, "PRIMARY"_L1) && Es(Sig(j + 1), "KEY"_L1)) return true;
    return false;
}

// "CONSTRAINT PK PRIMARY KEY (Id)" of the table naming this column alone: the key moves to the column,
// the only place SQLite's numbering key can be declared. True when it moved.
bool Traductor::MueveClaveDeTabla(qsizetype k) {
    int nivelTabla = 0;
    for (qsizetype j = Sig(k + 1); j < hasta_ && nivelTabla >= 0; j = Sig(j + 1)) {
        if (EsSimbolo(j, u"(")) ++nivelTabla;
        if (EsSimbolo(j, u")")) --nivelTabla;
        if (nivelTabla != 0 || !Es(j, "PRIMARY"_L1) || !Es(Sig(j + 1), "KEY"_L1)) continue;
        qsizetype inicio = j;
        if (Es(Ant(Ant(j)), "CONSTRAINT"_L1)) inicio = Ant(Ant(j));
        qsizetype a = Sig(Sig(j + 1) + 1);
        if (Es(a, "CLUSTERED"_L1) || Es(a, "NONCLUSTERED"_L1)) a = Sig(a + 1);
        if (!EsSimbolo(a, u"(") || !EsSimbolo(Ant(inicio), u",")) return false;
        const qsizetype columna = Sig(a + 1);
        qsizetype cierre = Sig(columna + 1);
        if (Es(cierre, "ASC"_L1)) cierre = Sig(cierre + 1);
        if (!EsSimbolo(cierre, u")") || columna >= hasta_ ||
            NombrePlano(Texto(columna)).compare(NombrePlano(Texto(k)), Qt::CaseInsensitive) != 0)
            return false;
        omitidos_.push_back({Ant(inicio), cierre});
        plan_.claveDeTabla = true;
        if (inicio != j) plan_.nombreClave = NombrePlano(Texto(Ant(j)));
        return true;
    }
    return false;
}

void Traductor::TraduceSinDefinicion(qsizetype desde, qsizetype hasta, QString& texto) {
    Traductor expresion(s_, t_, desde, hasta, contador_);
    texto = expresion.Traduce();
}

// A column's type, at its first token: INTEGER for IDENTITY (SQLite's key that numbers itself), the server's
// collation on texts and dates, and the declared length checked as the server checks it; IDENTITY(1,1) goes, and
// the IDENTITY column's PRIMARY KEY gets AUTOINCREMENT. Date, integer and decimal columns are noted for their
// triggers. True when k was part of the definition, now at its end.
bool Traductor::EscribeTipoDeColumna(qsizetype& k) {
    const Token t = Tok(k);
    if (plan_.persistida == k) {
        CopiaHasta(t.ini);
        salida_ += u"STORED"_s;
        Salta(k);
        return true;
    }
    if (plan_.identidad == k) {
        CopiaHasta(t.ini);
        copiaDesde_ = FinDe(plan_.finIdentidad);
        k = plan_.finIdentidad;
        return true;
    }
    if (plan_.clave == k && plan_.identidad >= 0) {
        CopiaHasta(FinDe(k));
        salida_ += u" AUTOINCREMENT"_s;
        return true;
    }
    if (plan_.tipo != k) return false;
    const QStringView w = Texto(k);
    CopiaHasta(t.ini);
    if (plan_.identidad >= 0) {
        // A key moved from the table keeps its constraint's name, which the catalogue and DROP CONSTRAINT read.
        const QString nombre =
            plan_.nombreClave.isEmpty() ? QString() : u"CONSTRAINT "_s + Entrecomilla(plan_.nombreClave) + u' ';
        salida_ += plan_.claveDeTabla ? u"INTEGER "_s + nombre + u"PRIMARY KEY AUTOINCREMENT"_s : u"INTEGER"_s;
    } else if (EsSimbolo(Sig(k + 1), u"(") && Es(Sig(Sig(k + 1) + 1), "max"_L1)) {
        // SQLite's grammar takes a number there, not max: the type goes quoted, and reads "nvarchar(max)".
        salida_ += u'"' + NombrePlano(w) + u"(max)\""_s;
    } else {
        salida_ += NombrePlano(w);
        // A date column keeps texts as texts ("20241226" is not the number 20241226): TEXT affinity, the declared
        // type still read as its first word, and its precision after it ("datetime2 TEXT(7)"), where SQLite's
        // grammar takes one.
        if (plan_.fecha) salida_ += u" TEXT"_s;
        salida_ += QStringView(s_).mid(FinDe(k), FinDe(plan_.finTipo) - FinDe(k));
    }
    copiaDesde_ = FinDe(plan_.finTipo);
    const QString nombre = NombreSqlite(Texto(plan_.nombre));
    if ((plan_.texto || plan_.fecha) && !plan_.collate) salida_ += u" COLLATE SQLSERVER"_s;
    // Trailing blanks do not count, as on the server; a text that fits as it stands is not trimmed first, which
    // would cost every write of the column.
    if (plan_.texto && plan_.largo > 0) {
        const QString largo = QString::number(plan_.largo);
        salida_ += u" CONSTRAINT tsql_8152 CHECK (length("_s + nombre + u") <= "_s + largo + u" OR length(rtrim("_s +
                   nombre + u", ' ')) <= "_s + largo + u')';
    }
    if (plan_.fecha)
        fechas_.push_back({nombre, NombrePlano(Texto(plan_.nombre)), NombrePlano(w).toLower(), plan_.conDefecto});
    if (plan_.identidad < 0 && EsTipoExacto(NombrePlano(w))) {
        QString tipo = NombrePlano(w).toLower();
        for (qsizetype j = Sig(k + 1); j <= plan_.finTipo && j < hasta_; j = Sig(j + 1)) tipo += Texto(j);
        numeros_.push_back({nombre, NombrePlano(Texto(plan_.nombre)), tipo, plan_.conDefecto});
    }
    k = plan_.finTipo;
    return true;
}

// The triggers a table's typed columns need after UPDATE OF the columns; after INSERT only for a column with a
// DEFAULT, as the batch runner converts the values an INSERT gives (a trigger after INSERT would cost every
// single-row INSERT a statement journal). Dates are kept in one form whatever form they are written in: a trigger
// for each date column. Integer and decimal columns keep what the server would store (a fraction truncated in an
// integer column, the declared scale rounded, a text converted, or the server's error 245, 8114, 8115): one for all
// of a table's such columns, as each trigger adds to the cost of preparing a statement on it.
void Traductor::EscribeDisparadores() {
    const QString crea = u"CREATE "_s + (temporal_ ? u"TEMP "_s : QString()) + u"TRIGGER "_s;
    auto disparadores = [&](const QString& nombre, const QString& columnas, const QString& cuerpo, bool conInsercion) {
        if (conInsercion)
            despues << crea + Entrecomilla(nombre + u"_i"_s) + u" AFTER INSERT ON "_s + tablaSqlite_ + cuerpo;
        despues << crea + Entrecomilla(nombre + u"_u"_s) + u" AFTER UPDATE OF "_s + columnas + u" ON "_s +
                       tablaSqlite_ + cuerpo;
    };
    for (const ColumnaTipada& c : fechas_) {
        const QString condicion = c.tipo == u"date" ? u"tsql_es_fecha(NEW."_s + c.nombre + u") = 0 OR substr(NEW."_s +
                                                          c.nombre + u", 12) <> '00:00:00.000'"_s
                                                    : u"tsql_es_fecha(NEW."_s + c.nombre + u") = 0"_s;
        disparadores(u"tsql_f_"_s + ParteDeDisparador(tablaPlana_) + u'_' + ParteDeDisparador(c.plano), c.nombre,
                     u" FOR EACH ROW WHEN "_s + condicion + u" BEGIN UPDATE "_s + tablaSqlite_ + u" SET "_s + c.nombre +
                         u" = convert('"_s + c.tipo + u"', NEW."_s + c.nombre + u") WHERE rowid = NEW.rowid; END"_s,
                     c.conDefecto);
    }
    if (numeros_.empty()) return;
    QStringList fuera, conversiones, columnas;
    bool conDefecto = false;
    for (const ColumnaTipada& c : numeros_) {
        conDefecto = conDefecto || c.conDefecto;
        const QString tipo = u'\'' + QString(c.tipo).replace(u"'"_s, u"''"_s) + u'\'';
        fuera << u"tsql_fuera_de_tipo(NEW."_s + c.nombre + u", "_s + tipo + u')';
        conversiones << c.nombre + u" = tsql_cast(NEW."_s + c.nombre + u", "_s + tipo + u')';
        columnas << c.nombre;
    }
    // ALTER TABLE ADD names its column, so that a table's columns added one by one get their own triggers.
    const QString nombre = tipo_ == Tipo::AlteraTabla
                               ? ParteDeDisparador(tablaPlana_) + u'_' + ParteDeDisparador(numeros_.front().plano)
                               : ParteDeDisparador(tablaPlana_);
    disparadores(u"tsql_n_"_s + nombre, columnas.join(u", "_s),
                 u" FOR EACH ROW WHEN "_s + fuera.join(u" OR "_s) + u" BEGIN UPDATE "_s + tablaSqlite_ + u" SET "_s +
                     conversiones.join(u", "_s) + u" WHERE rowid = NEW.rowid; END"_s,
                 conDefecto);
}

}  // namespace tsql
