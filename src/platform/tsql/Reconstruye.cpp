// ALTER TABLE's constraints on SQLite, which cannot add or drop a table's constraint: the table is made again
// with its definition changed, as SQLite's documentation describes (a new table, the rows copied, the old one
// dropped, the new one renamed, its indexes and triggers made again), inside a savepoint and with foreign keys off.
// Foreign keys enforced or not (CHECK / NOCHECK CONSTRAINT) are the connection's: SQLite has no per-table switch.
#include "ErrorEjecucion.h"
#include "Esquema.h"
#include "Palabras.h"
#include "Tokens.h"

using namespace Qt::StringLiterals;

namespace tsql {

namespace {

using Accion = PasoLote::CambioDeRestriccion::Accion;

[[noreturn]] void Falla(QList<ErrorProveedor> errores) {
    throw ErrorMotor(std::move(errores));
}

ErrorProveedor Error(long nativo, const QString& texto, long numero = Err::ErrorSentencia) {
    return {numero, texto, QString(), numero == Err::ViolacionIntegridad ? u"23000"_s : u"42000"_s, nativo};
}

// A table as sqlite_master keeps it: its name, its CREATE TABLE, its indexes and triggers.
struct Definicion {
    QString nombre;
    QString sql;
    QStringList otros;
};

Definicion LeeDefinicion(const QString& tabla, const Corre& corre) {
    const Resultado r = corre(PasoLote{}, u"SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = "_s +
                                              LiteralSql(tabla) + u" COLLATE NOCASE"_s);
    if (r.filas.isEmpty())
        Falla({Error(4902, QStringLiteral("Cannot find the object \"%1\" because it does not exist or you do not have "
                                          "permissions.")
                               .arg(tabla))});
    Definicion d{r.filas.front().value(0).ATexto(), r.filas.front().value(1).ATexto(), {}};
    const Resultado otros =
        corre(PasoLote{}, u"SELECT sql FROM sqlite_master WHERE tbl_name = "_s + LiteralSql(d.nombre) +
                              u" AND type IN ('index', 'trigger') AND sql IS NOT NULL"_s);
    for (const QList<Variant>& f : otros.filas) d.otros << f.value(0).ATexto();
    return d;
}

// The column list of a CREATE TABLE: its parentheses, and where each of its items begins and ends.
struct Lista {
    std::vector<Token> t;
    qsizetype abre = -1, cierre = -1;              // token indexes
    std::vector<std::pair<size_t, size_t>> items;  // first and last token of each item
};

Lista LeeLista(const QString& sql) {
    Lista l;
    l.t = Tokeniza(sql, false);
    int nivel = 0;
    size_t inicio = 0;
    for (size_t i = 0; i < l.t.size(); ++i) {
        const Token& t = l.t[i];
        if (t.clase == Clase::Blanco || t.clase == Clase::Comentario) continue;
        const QChar c = t.clase == Clase::Simbolo ? sql[t.ini] : QChar();
        if (c == u'(' && ++nivel == 1) {
            l.abre = qsizetype(i);
            inicio = i + 1;
            continue;
        }
        if (nivel == 1 && (c == u',' || c == u')')) {
            l.items.push_back({inicio, i - 1});
            inicio = i + 1;
        }
        if (c == u')' && --nivel == 0) {
            l.cierre = qsizetype(i);
            break;
        }
    }
    Q_ASSERT(l.abre >= 0 && l.cierre > l.abre);  // sqlite_master's CREATE TABLE has its column list
    return l;
}

QStringView Texto(const QString& sql, const Token& t) {
    return QStringView(sql).mid(t.ini, t.largo);
}

size_t SigToken(const Lista& l, size_t i, size_t hasta) {
    while (i <= hasta && (l.t[i].clase == Clase::Blanco || l.t[i].clase == Clase::Comentario)) ++i;
    return i;
}

// The definition with DEFAULT ... FOR columna: the clause at the end of the column's item.
QString ConDefecto(const QString& sql, const PasoLote& paso) {
    const Lista l = LeeLista(sql);
    for (const auto& [desde, hasta] : l.items) {
        const size_t primero = SigToken(l, desde, hasta);
        if (primero > hasta ||
            NombrePlano(Texto(sql, l.t[primero])).compare(paso.restriccion.columna, Qt::CaseInsensitive) != 0)
            continue;
        for (size_t i = primero; i <= hasta; ++i)
            if (l.t[i].clase == Clase::Palabra && IgualPalabra(Texto(sql, l.t[i]), "DEFAULT"_L1))
                Falla({Error(1781, u"Column already has a DEFAULT bound to it."_s),
                       Error(1750, u"Could not create constraint or index. See previous errors."_s)});
        const qsizetype fin = l.t[hasta].ini + l.t[hasta].largo;
        return sql.left(fin) + u' ' + paso.sql + sql.mid(fin);
    }
    Falla({Error(1752, QStringLiteral("Column '%1' in table '%2' is invalid for creating a default constraint.")
                           .arg(paso.restriccion.columna, paso.tabla)),
           Error(1750, u"Could not create constraint or index. See previous errors."_s)});
}

// The definition without the constraint named: a table's constraint is its whole item, a column's runs from its
// CONSTRAINT to the end of what it declares.
// The ')' that closes the '(' at abre, or past hasta when the item does not close it.
size_t CierreEn(const QString& sql, const Lista& l, size_t abre, size_t hasta) {
    int nivel = 0;
    size_t fin = abre;
    for (; fin <= hasta; ++fin) {
        if (l.t[fin].clase != Clase::Simbolo) continue;
        if (sql[l.t[fin].ini] == u'(') ++nivel;
        if (sql[l.t[fin].ini] == u')' && --nivel == 0) break;
    }
    return fin;
}

// Where a column's REFERENCES table [(columns)] [ON DELETE | ON UPDATE action]... ends, from REFERENCES at
// referencias: the text's position after it.
qsizetype FinDeReferencia(const QString& sql, const Lista& l, size_t referencias, size_t hasta) {
    size_t fin = SigToken(l, referencias + 1, hasta);  // the table
    Q_ASSERT(fin <= hasta);                            // SQLite keeps no REFERENCES without its table
    for (size_t j = SigToken(l, fin + 1, hasta); j <= hasta; j = SigToken(l, fin + 1, hasta)) {
        const QStringView w = Texto(sql, l.t[j]);
        if (l.t[j].clase == Clase::Simbolo && w == u"(") {
            fin = CierreEn(sql, l, j, hasta);
            continue;
        }
        const bool accion = l.t[j].clase == Clase::Palabra &&
                            (IgualPalabra(w, "ON"_L1) || IgualPalabra(w, "DELETE"_L1) || IgualPalabra(w, "UPDATE"_L1) ||
                             IgualPalabra(w, "CASCADE"_L1) || IgualPalabra(w, "SET"_L1) || IgualPalabra(w, "NULL"_L1) ||
                             IgualPalabra(w, "DEFAULT"_L1) || IgualPalabra(w, "NO"_L1) ||
                             IgualPalabra(w, "ACTION"_L1) || IgualPalabra(w, "RESTRICT"_L1));
        if (!accion) break;
        fin = j;
    }
    return l.t[fin].ini + l.t[fin].largo;
}

QString SinRestriccion(const QString& sql, const PasoLote& paso) {
    const Lista l = LeeLista(sql);
    for (size_t n = 0; n < l.items.size(); ++n) {
        const auto [desde, hasta] = l.items[n];
        for (size_t i = SigToken(l, desde, hasta); i <= hasta; i = SigToken(l, i + 1, hasta)) {
            if (l.t[i].clase != Clase::Palabra || !IgualPalabra(Texto(sql, l.t[i]), "CONSTRAINT"_L1)) continue;
            const size_t nombre = SigToken(l, i + 1, hasta);
            if (nombre > hasta ||
                NombrePlano(Texto(sql, l.t[nombre])).compare(paso.restriccion.nombre, Qt::CaseInsensitive) != 0)
                continue;
            if (i == SigToken(l, desde, hasta)) {
                // The whole item, with the comma before it.
                const qsizetype ini = n == 0 ? l.t[desde].ini : l.t[desde - 1].ini;
                const qsizetype fin =
                    n == 0 && l.items.size() > 1 ? l.t[hasta + 1].ini + 1 : l.t[hasta].ini + l.t[hasta].largo;
                return sql.left(ini) + sql.mid(fin);
            }
            // A column's: its kind, then a parenthesis or one value; a foreign key's table, its columns and its
            // actions.
            size_t fin = SigToken(l, nombre + 1, hasta);
            if (fin < hasta && IgualPalabra(Texto(sql, l.t[fin]), "PRIMARY"_L1)) {
                fin = SigToken(l, fin + 1, hasta);
                // The IDENTITY column stays SQLite's numbering key, as a table made without one has it: only the
                // name goes, and a key added later on the column takes its own.
                const size_t siguiente = SigToken(l, fin + 1, hasta);
                if (siguiente <= hasta && IgualPalabra(Texto(sql, l.t[siguiente]), "AUTOINCREMENT"_L1))
                    return sql.left(l.t[i].ini) + sql.mid(l.t[SigToken(l, nombre + 1, hasta)].ini);
            }
            if (fin < hasta && IgualPalabra(Texto(sql, l.t[fin]), "REFERENCES"_L1))
                return sql.left(l.t[i].ini) + sql.mid(FinDeReferencia(sql, l, fin, hasta));
            const bool conValor = fin <= hasta && (IgualPalabra(Texto(sql, l.t[fin]), "DEFAULT"_L1) ||
                                                   IgualPalabra(Texto(sql, l.t[fin]), "CHECK"_L1));
            size_t valor = conValor ? SigToken(l, fin + 1, hasta) : hasta + 1;
            if (valor <= hasta && l.t[valor].clase == Clase::Simbolo && sql[l.t[valor].ini] == u'-')
                valor = SigToken(l, valor + 1, hasta);
            if (valor <= hasta) {
                fin = valor;
                if (l.t[valor].clase == Clase::Simbolo && sql[l.t[valor].ini] == u'(') {
                    fin = CierreEn(sql, l, fin, hasta);
                }
            }
            return sql.left(l.t[i].ini) + sql.mid(l.t[fin].ini + l.t[fin].largo);
        }
    }
    Falla({Error(3728, QStringLiteral("'%1' is not a constraint.").arg(paso.restriccion.nombre)),
           Error(3727, u"Could not drop constraint. See previous errors."_s)});
}

// A PRIMARY KEY added on the IDENTITY column, which is SQLite's numbering key from its CREATE TABLE on, as the
// table designer's scripts add it: the key is there, and takes the constraint's name. Empty when the key is on
// other columns.
QString ConNombreDeClave(const QString& sql, const PasoLote& paso) {
    const qsizetype abre = paso.sql.indexOf(u'('), cierra = paso.sql.lastIndexOf(u')');
    if (paso.restriccion.clase != u"PRIMARY KEY" || abre < 0 || cierra < abre) return {};
    const QString columna = NombrePlano(paso.sql.mid(abre + 1, cierra - abre - 1).trimmed().section(u' ', 0, 0));
    const Lista l = LeeLista(sql);
    for (const auto& [desde, hasta] : l.items) {
        const size_t primero = SigToken(l, desde, hasta);
        if (primero > hasta || NombrePlano(Texto(sql, l.t[primero])).compare(columna, Qt::CaseInsensitive) != 0)
            continue;
        for (size_t i = primero; i + 2 <= hasta; ++i) {
            auto es = [&](size_t j, QLatin1StringView w) {
                return l.t[j].clase == Clase::Palabra && IgualPalabra(Texto(sql, l.t[j]), w);
            };
            if (!es(i, "PRIMARY"_L1)) continue;
            const size_t clave = SigToken(l, i + 1, hasta), autoincremento = SigToken(l, clave + 1, hasta);
            // A key named already is a second key: the server's 1779, as for any other.
            auto antes = [&](size_t j) {
                do --j;
                while (j > primero && (l.t[j].clase == Clase::Blanco || l.t[j].clase == Clase::Comentario));
                return j;
            };
            const bool nombrada = antes(i) > primero && es(antes(antes(i)), "CONSTRAINT"_L1);
            if (clave > hasta || autoincremento > hasta || !es(clave, "KEY"_L1) ||
                !es(autoincremento, "AUTOINCREMENT"_L1) || nombrada)
                return {};
            if (paso.restriccion.nombre.isEmpty()) return sql;
            return sql.left(l.t[i].ini) + u"CONSTRAINT "_s + Entrecomilla(paso.restriccion.nombre) + u' ' +
                   sql.mid(l.t[i].ini);
        }
    }
    return {};
}

// The definition changed as the step says.
QString NuevaDefinicion(const QString& sql, const PasoLote& paso) {
    if (paso.restriccion.accion == Accion::Quita) return SinRestriccion(sql, paso);
    if (paso.restriccion.clase == u"DEFAULT") return ConDefecto(sql, paso);
    if (const QString clave = ConNombreDeClave(sql, paso); !clave.isEmpty()) return clave;
    const Lista l = LeeLista(sql);
    const qsizetype cierre = l.t[size_t(l.cierre)].ini;
    return sql.left(cierre) + u", "_s + paso.sql + sql.mid(cierre);
}

// A foreign key of the table that rows there break: the server's 547, naming the table and column referenced,
// when the rows are to be checked. Reading the keys also finds one to columns that are no key of their table.
void CompruebaClavesForaneas(const QString& tabla, const QString& restriccion, bool filas, const Corre& corre) {
    const Resultado r = corre(PasoLote{}, u"PRAGMA foreign_key_check("_s + Entrecomilla(tabla) + u')');
    if (r.filas.isEmpty() || !filas) return;
    const QString padre = r.filas.front().value(2).ATexto();
    const long clave = r.filas.front().value(3).ALargo();
    QString columna;
    for (const QList<Variant>& f : corre(PasoLote{}, u"PRAGMA foreign_key_list("_s + Entrecomilla(tabla) + u')').filas)
        if (f.value(0).ALargo() == clave && columna.isEmpty()) columna = f.value(4).ATexto();
    Falla({Error(547,
                 QStringLiteral("The ALTER TABLE statement conflicted with the FOREIGN KEY constraint \"%1\". The "
                                "conflict occurred in database \"%2\", table \"dbo.%3\", column '%4'.")
                     .arg(restriccion.isEmpty() ? u"FK__"_s + tabla + u"__"_s + padre : restriccion,
                          NombreDeBase(corre), padre, columna),
                 Err::ViolacionIntegridad),
           Error(3621, u"The statement has been terminated."_s, Err::ViolacionIntegridad)});
}

// A failure of the copy, as the server reports a constraint the rows there break.
QList<ErrorProveedor> ErroresDeCopia(const ErrorMotor& e, const PasoLote& paso, const Corre& corre) {
    const long nativo = e.errores.isEmpty() ? 0 : e.errores.front().NativeError;
    const QString texto = e.errores.isEmpty() ? QString() : e.errores.front().Description;
    const QString nombre = paso.restriccion.nombre;
    if (nativo == 2627)
        return {Error(1505, QStringLiteral("The CREATE UNIQUE INDEX statement terminated because a duplicate key was "
                                           "found for the object name 'dbo.%1' and the index name '%2'.")
                                .arg(paso.tabla, nombre)),
                Error(1750, u"Could not create constraint or index. See previous errors."_s)};
    if (nativo == 1776)
        return {Error(1776, QStringLiteral("There are no primary or candidate keys in the referenced table '%1' that "
                                           "match the referencing column list in the foreign key '%2'.")
                                .arg(texto.section(u'\'', 1, 1), nombre)),
                Error(1750, u"Could not create constraint or index. See previous errors."_s)};
    if (texto.contains(u"more than one primary key"_s))
        return {Error(1779, QStringLiteral("Table '%1' already has a primary key defined on it.").arg(paso.tabla)),
                Error(1750, u"Could not create constraint or index. See previous errors."_s)};
    if (nativo == 547 && paso.restriccion.clase == u"CHECK")
        return {Error(547,
                      QStringLiteral("The ALTER TABLE statement conflicted with the CHECK constraint \"%1\". The "
                                     "conflict occurred in database \"%2\", table \"dbo.%3\".")
                          .arg(nombre, NombreDeBase(corre), paso.tabla),
                      Err::ViolacionIntegridad),
                Error(3621, u"The statement has been terminated."_s, Err::ViolacionIntegridad)};
    return e.errores;
}

// The table made again under its new definition; the rows checked as the step says.
void Reconstruye(const PasoLote& paso, const Definicion& d, const QString& nueva, const Corre& corre) {
    const Lista l = LeeLista(nueva);
    const QString crea = u"CREATE TABLE \"tsql_nueva\" "_s + nueva.mid(l.t[size_t(l.abre)].ini);
    const QString tabla = Entrecomilla(d.nombre);
    const bool conClaves = corre(PasoLote{}, u"PRAGMA foreign_keys"_s).filas.value(0).value(0).ALargo() != 0;
    const bool sinComprobar = paso.restriccion.accion == Accion::Agrega && !paso.restriccion.compruebaFilas &&
                              (paso.restriccion.clase == u"CHECK" || paso.restriccion.clase == u"FOREIGN KEY");
    corre(PasoLote{}, u"PRAGMA foreign_keys = OFF"_s);
    // Inside a transaction the switch does not move: dropping a table others refer to would break their keys.
    if (conClaves && corre(PasoLote{}, u"PRAGMA foreign_keys"_s).filas.value(0).value(0).ALargo() != 0 &&
        !corre(PasoLote{},
               u"SELECT 1 FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = "
               u"'table' AND f.\"table\" = "_s +
                   LiteralSql(d.nombre) + u" COLLATE NOCASE LIMIT 1"_s)
             .filas.isEmpty())
        Falla({ErrorNoAdmite(QStringLiteral(
            "cambiar dentro de una transacción las restricciones de una tabla a la que otras se refieren"))});
    corre(paso, u"SAVEPOINT tsql_reconstruye"_s);
    try {
        // The next IDENTITY value is the highest ever given, not the highest left.
        const bool numerada =
            !corre(PasoLote{}, u"SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"_s).filas.isEmpty();
        const Resultado secuencia =
            numerada ? corre(PasoLote{}, u"SELECT seq FROM sqlite_sequence WHERE name = "_s + LiteralSql(d.nombre))
                     : Resultado{};
        corre(paso, crea);
        if (sinComprobar) corre(PasoLote{}, u"PRAGMA ignore_check_constraints = ON"_s);
        // The stored columns by name: a computed one is SQLite's generated column, which takes no value.
        QStringList columnas;
        for (const QList<Variant>& c :
             corre(PasoLote{}, u"SELECT name FROM pragma_table_info("_s + LiteralSql(d.nombre) + u')').filas)
            columnas << Entrecomilla(c.value(0).ATexto());
        const QString lista = columnas.join(u", "_s);
        corre(paso, u"INSERT INTO \"tsql_nueva\" ("_s + lista + u") SELECT "_s + lista + u" FROM "_s + tabla);
        corre(PasoLote{}, u"PRAGMA ignore_check_constraints = OFF"_s);
        corre(paso, u"DROP TABLE "_s + tabla);
        // Views and triggers elsewhere that name the table are left as they are: the table is back by its name.
        corre(PasoLote{}, u"PRAGMA legacy_alter_table = ON"_s);
        corre(paso, u"ALTER TABLE \"tsql_nueva\" RENAME TO "_s + tabla);
        corre(PasoLote{}, u"PRAGMA legacy_alter_table = OFF"_s);
        for (const QString& otro : d.otros) corre(paso, otro);
        if (!secuencia.filas.isEmpty())
            corre(paso, u"UPDATE sqlite_sequence SET seq = max(seq, "_s + secuencia.filas.front().value(0).ATexto() +
                            u") WHERE name = "_s + LiteralSql(d.nombre));
        if (paso.restriccion.clase == u"FOREIGN KEY")
            CompruebaClavesForaneas(d.nombre, paso.restriccion.nombre, paso.restriccion.compruebaFilas, corre);
        corre(paso, u"RELEASE tsql_reconstruye"_s);
    } catch (const ErrorMotor& e) {
        corre(PasoLote{}, u"PRAGMA ignore_check_constraints = OFF"_s);
        corre(PasoLote{}, u"PRAGMA legacy_alter_table = OFF"_s);
        corre(paso, u"ROLLBACK TO tsql_reconstruye"_s);
        corre(paso, u"RELEASE tsql_reconstruye"_s);
        if (conClaves) corre(PasoLote{}, u"PRAGMA foreign_keys = ON"_s);
        Falla(ErroresDeCopia(e, paso, corre));
    }
    if (conClaves) corre(PasoLote{}, u"PRAGMA foreign_keys = ON"_s);
}

// Foreign keys enforced or not: SQLite's switch is the connection's, and does not move inside a transaction.
void FijaClavesForaneas(bool activas, const Corre& corre) {
    corre(PasoLote{}, activas ? u"PRAGMA foreign_keys = ON"_s : u"PRAGMA foreign_keys = OFF"_s);
    if ((corre(PasoLote{}, u"PRAGMA foreign_keys"_s).filas.value(0).value(0).ALargo() != 0) != activas)
        Falla({ErrorNoAdmite(QStringLiteral("CHECK ni NOCHECK CONSTRAINT dentro de una transacción"))});
}

// A constraint's name is an object's name on the server, unique in the database: taken, the constraint is not added.
void RechazaNombreTomado(const QString& nombre, const Corre& corre) {
    if (nombre.isEmpty()) return;
    const Resultado r = corre(PasoLote{}, u"SELECT tsql_object_id("_s + LiteralSql(nombre) + u')');
    if (r.filas.isEmpty() || r.filas.front().value(0).EsNull()) return;
    Falla({Error(2714, QStringLiteral("There is already an object named '%1' in the database.").arg(nombre)),
           Error(1750, u"Could not create constraint or index. See previous errors."_s)});
}

// A DEFAULT added to a date, integer or decimal column: the trigger after INSERT that converts it, which the column
// declared with it has.
void ConvierteElDefecto(const PasoLote& paso, SesionTSql& sesion, const Corre& corre) {
    sesion.OlvidaEsquema();
    const SesionTSql::Tabla& t = TablaDeInsercion(paso.tabla, sesion, corre);
    qsizetype i = 0;
    while (i < t.columnas.size() && t.columnas[i].compare(paso.restriccion.columna, Qt::CaseInsensitive) != 0) ++i;
    if (i == t.columnas.size() || t.tipos[i].isEmpty()) return;
    auto nombre = [](const QString& n) { return u'[' + QString(n).replace(u"]"_s, u"]]"_s) + u']'; };
    const LoteTSql columna = TraduceLote(u"ALTER TABLE "_s + nombre(paso.tabla) + u" ADD "_s + nombre(t.columnas[i]) +
                                         u' ' + t.tipos[i] + u" DEFAULT 0"_s);
    // A default dropped and added again finds the trigger there.
    for (const PasoLote& d : columna.pasos)
        if (d.sql.contains(u"TRIGGER \"tsql_"_s) && d.sql.contains(u"_i\" AFTER INSERT"_s))
            corre(d, QString(d.sql).replace(u"TRIGGER \"tsql_"_s, u"TRIGGER IF NOT EXISTS \"tsql_"_s));
}

}  // namespace

void CambiaRestriccion(const PasoLote& paso, SesionTSql& sesion, const Corre& corre) {
    const Definicion d = LeeDefinicion(paso.tabla, corre);
    const QString tabla = d.nombre.toLower();
    switch (paso.restriccion.accion) {
        case Accion::NoControla:
            FijaClavesForaneas(false, corre);
            if (!sesion.sinControl.contains(tabla)) sesion.sinControl << tabla;
            return;
        case Accion::Controla:
            sesion.sinControl.removeAll(tabla);
            if (sesion.sinControl.isEmpty()) FijaClavesForaneas(true, corre);
            if (paso.restriccion.compruebaFilas)
                CompruebaClavesForaneas(d.nombre, paso.restriccion.nombre, true, corre);
            return;
        case Accion::Agrega:
            RechazaNombreTomado(paso.restriccion.nombre, corre);
            [[fallthrough]];
        default:
            Reconstruye(paso, d, NuevaDefinicion(d.sql, paso), corre);
            if (paso.restriccion.accion == Accion::Agrega && paso.restriccion.clase == u"DEFAULT")
                ConvierteElDefecto(paso, sesion, corre);
    }
}

}  // namespace tsql
