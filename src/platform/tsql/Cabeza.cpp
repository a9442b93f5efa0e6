// The statement's head: what kind of statement it is, and the forms of its first words SQL Server allows and
// SQLite does not (TRUNCATE TABLE, INSERT and DELETE without INTO and FROM, CREATE and ALTER TABLE, DROP INDEX).
#include "Traductor.h"

#include "Errores.h"
#include "Palabras.h"

using namespace Qt::StringLiterals;

namespace tsql {

// The statement's kind from its first word; a compound's member in parentheses, (SELECT ...) UNION (SELECT ...),
// which SQLite's grammar has not, becomes SELECT * FROM (SELECT ...).
void Traductor::Clasifica() {
    qsizetype abierta = primera_;
    while (EsSimbolo(abierta, u"(")) abierta = Sig(abierta + 1);
    if (Es(abierta, "SELECT"_L1) || Es(primera_, "WITH"_L1)) tipo_ = Tipo::Select;
    for (qsizetype k = Sig(desde_); k < hasta_; k = Sig(k + 1)) {
        if (EsSimbolo(k, u"(") && Es(Sig(k + 1), "SELECT"_L1) && EsMiembroEntreParentesis(k))
            antes_.push_back({k, u"SELECT * FROM "_s});
    }
    if (Es(primera_, "INSERT"_L1)) tipo_ = Tipo::Insert;
    if (Es(primera_, "UPDATE"_L1)) tipo_ = Tipo::Update;
    if (Es(primera_, "DELETE"_L1)) tipo_ = Tipo::Delete;
    if (Es(primera_, "CREATE"_L1)) tipo_ = Tipo::Crea;
    if (Es(primera_, "DROP"_L1)) tipo_ = Tipo::Borra;
    cuenta = tipo_ == Tipo::Insert || tipo_ == Tipo::Update || tipo_ == Tipo::Delete;
    definicion = tipo_ == Tipo::Crea || tipo_ == Tipo::Borra || Es(primera_, "ALTER"_L1);
}

// TRUNCATE TABLE T is DELETE FROM T; INSERT T is INSERT INTO T; DELETE T is DELETE FROM T; CREATE and ALTER read
// their object; DROP INDEX T.IX and DROP INDEX IX ON T are SQLite's DROP INDEX IX.
void Traductor::TraduceCabeza() {
    if (Es(primera_, "TRUNCATE"_L1) && Es(Sig(primera_ + 1), "TABLE"_L1)) {
        omitidos_.push_back({primera_, Sig(primera_ + 1)});
        antes_.push_back({Sig(Sig(primera_ + 1) + 1), u"DELETE FROM "_s});
        tipo_ = Tipo::Delete;
    }
    if (tipo_ == Tipo::Insert && !Es(Sig(primera_ + 1), "INTO"_L1)) antes_.push_back({Sig(primera_ + 1), u"INTO "_s});
    if (tipo_ == Tipo::Insert) TraduceInsercion();
    if (tipo_ == Tipo::Delete && Es(primera_, "DELETE"_L1) && !Es(Sig(primera_ + 1), "FROM"_L1))
        antes_.push_back({Sig(primera_ + 1), u"FROM "_s});
    if (tipo_ == Tipo::Crea || Es(primera_, "ALTER"_L1)) {
        // NOT FOR REPLICATION, of an IDENTITY or a constraint, and ROWGUIDCOL are about replication, which a file
        // has none of.
        for (qsizetype j = Sig(primera_ + 1); j < hasta_; j = Sig(j + 1)) {
            if (Es(j, "NOT"_L1) && Es(Sig(j + 1), "FOR"_L1) && Es(Sig(Sig(j + 1) + 1), "REPLICATION"_L1))
                omitidos_.push_back({j, Sig(Sig(j + 1) + 1)});
            if (Es(j, "ROWGUIDCOL"_L1)) omitidos_.push_back({j, j});
        }
        const qsizetype k = Sig(primera_ + 1);
        if (Es(k, "TABLE"_L1)) {
            TraduceCabezaDeTabla(k);
            if (tipo_ == Tipo::CreaTabla && !temporal_)
                for (qsizetype j = k; j < hasta_; j = Sig(j + 1))
                    if (Es(j, "REFERENCES"_L1)) claves = tablaPlana_;
        } else if (Es(k, "VIEW"_L1) || Es(k, "INDEX"_L1) || Es(k, "UNIQUE"_L1) || Es(k, "CLUSTERED"_L1) ||
                   Es(k, "NONCLUSTERED"_L1)) {
            if (Es(primera_, "ALTER"_L1)) NoAdmite(QStringLiteral("ALTER %1").arg(Texto(k).toString().toUpper()));
            if (Es(k, "VIEW"_L1)) vista = NombrePlano(Texto(TrasEsquema(Sig(k + 1))));
            if (!Es(k, "VIEW"_L1)) TraduceIndice(k);
        } else {
            NoAdmite(QStringLiteral("%1 %2").arg(Texto(primera_).toString().toUpper(),
                                                 k < hasta_ ? Texto(k).toString().toUpper() : QString()));
        }
    }
    const qsizetype objeto = Sig(primera_ + 1);
    if (tipo_ == Tipo::CreaTabla || tipo_ == Tipo::AlteraTabla ||
        (tipo_ == Tipo::Crea && (Es(objeto, "INDEX"_L1) || Es(objeto, "UNIQUE"_L1) || Es(objeto, "CLUSTERED"_L1) ||
                                 Es(objeto, "NONCLUSTERED"_L1))))
        OmiteAlmacenamiento();
    if (tipo_ == Tipo::Borra && Es(Sig(primera_ + 1), "INDEX"_L1)) {
        // The index is kept under its table's name and its own: DROP INDEX T.IX and DROP INDEX IX ON T name
        // "T.IX".
        qsizetype a = Sig(Sig(primera_ + 1) + 1);
        if (Es(a, "IF"_L1) && Es(Sig(a + 1), "EXISTS"_L1)) a = Sig(Sig(a + 1) + 1);
        if (a >= hasta_) return;
        qsizetype indice = a, tabla = -1;
        if (EsSimbolo(Sig(a + 1), u".")) {
            indice = Sig(Sig(a + 1) + 1);
            tabla = a;
            // [dbo].[T].[IX]
            if (EsSimbolo(Sig(indice + 1), u".")) tabla = indice, indice = Sig(Sig(indice + 1) + 1);
        }
        const qsizetype on = Sig(indice + 1);
        if (Es(on, "ON"_L1)) {
            tabla = TrasEsquema(Sig(on + 1));
            omitidos_.push_back({on, hasta_ - 1});
        }
        if (tabla < 0 || indice >= hasta_) return;
        antes_.push_back({a, Entrecomilla(NombrePlano(Texto(tabla)) + u'.' + NombrePlano(Texto(indice)))});
        omitidos_.push_back({a, indice});
    }
}

// A name's schema prefix (dbo.T, [dbo].[T], "dbo"."T"): the token of the name after it, or k without one.
qsizetype Traductor::TrasEsquema(qsizetype k) const {
    if (EsNombre(k) && EsSimbolo(Sig(k + 1), u".") && EsNombre(Sig(Sig(k + 1) + 1))) return Sig(Sig(k + 1) + 1);
    return k;
}

// INSERT's table and the columns it names, for the runner: an IDENTITY column named, or left out with no list.
void Traductor::TraduceInsercion() {
    qsizetype k = Sig(primera_ + 1);
    if (Es(k, "INTO"_L1)) k = Sig(k + 1);
    k = TrasEsquema(k);
    if (!EsNombre(k) && !Texto(k).startsWith(u'#')) return;
    tablaPaso = NombrePlano(Texto(k));
    const qsizetype abre = Sig(k + 1);
    if (!EsSimbolo(abre, u"(") || Es(Sig(abre + 1), "SELECT"_L1)) return;
    for (qsizetype j = Sig(abre + 1); j < hasta_ && !EsSimbolo(j, u")"); j = Sig(j + 1))
        if (!EsSimbolo(j, u",")) columnasPaso << NombrePlano(Texto(j));
}

// CREATE INDEX IX ON T: index names are the table's on the server, the database's here; the index is kept as
// "T.IX", so that two tables may each have their IX.
void Traductor::TraduceIndice(qsizetype k) {
    while (k < hasta_ && !Es(k, "INDEX"_L1)) k = Sig(k + 1);
    const qsizetype indice = Sig(k + 1);
    const qsizetype on = Sig(indice + 1);
    if (!Es(on, "ON"_L1) || indice >= hasta_) return;
    const qsizetype tabla = TrasEsquema(Sig(on + 1));
    if (tabla >= hasta_) return;
    antes_.push_back({indice, Entrecomilla(NombrePlano(Texto(tabla)) + u'.' + NombrePlano(Texto(indice)))});
    omitidos_.push_back({indice, indice});
}

// Where and how the server stores a table or an index, which SQLite decides itself, goes: the filegroup
// (ON [PRIMARY], TEXTIMAGE_ON, FILESTREAM_ON, a partition scheme ON ps(col)), the index options, WITH (PAD_INDEX
// = OFF, ...) and the old WITH FILLFACTOR = 90, and an index's INCLUDE (columns) kept in its leaves. In an index the
// first ON names its table, and in a table ON DELETE and ON UPDATE are a foreign key's actions.
void Traductor::OmiteAlmacenamiento() {
    const bool indice = tipo_ == Tipo::Crea;
    bool trasParentesis = false;
    for (qsizetype k = Sig(primera_ + 1); k < hasta_; k = Sig(k + 1)) {
        if (EsSimbolo(k, u")")) trasParentesis = true;
        if (Es(k, "TEXTIMAGE_ON"_L1) || Es(k, "FILESTREAM_ON"_L1)) {
            omitidos_.push_back({k, Sig(k + 1)});
            k = Sig(k + 1);
        } else if (Es(k, "ON"_L1) &&
                   (indice ? trasParentesis : !Es(Sig(k + 1), "DELETE"_L1) && !Es(Sig(k + 1), "UPDATE"_L1))) {
            qsizetype fin = Sig(k + 1);
            if (EsSimbolo(Sig(fin + 1), u"(")) fin = Cierre(Sig(fin + 1));
            omitidos_.push_back({k, fin});
            k = fin;
        } else if (indice && Es(k, "INCLUDE"_L1) && EsSimbolo(Sig(k + 1), u"(")) {
            omitidos_.push_back({k, Cierre(Sig(k + 1))});
            k = Cierre(Sig(k + 1));
        } else if (Es(k, "WITH"_L1) && EsSimbolo(Ant(k), u")") && EsSimbolo(Sig(k + 1), u"(")) {
            omitidos_.push_back({k, Cierre(Sig(k + 1))});
            k = Cierre(Sig(k + 1));
        } else if (Es(k, "WITH"_L1) && EsSimbolo(Ant(k), u")") && !Es(Sig(k + 1), "CHECK"_L1) &&
                   !Es(Sig(k + 1), "NOCHECK"_L1)) {
            // The old form: options as words, FILLFACTOR = n, up to the filegroup or the end.
            qsizetype fin = k;
            for (qsizetype j = Sig(k + 1); j < hasta_ && !Es(j, "ON"_L1) && !EsSimbolo(j, u")") &&
                                           (Tok(j).clase == Clase::Palabra || Tok(j).clase == Clase::Numero ||
                                            EsSimbolo(j, u"=") || EsSimbolo(j, u","));
                 j = Sig(j + 1))
                fin = j;
            omitidos_.push_back({k, fin});
            k = fin;
        }
    }
}

// CREATE TABLE and ALTER TABLE at the word TABLE (k): the table's name without dbo, a temporary table (#T) as
// SQLite's TEMP table, and a CREATE TABLE without its column list refused.
void Traductor::TraduceCabezaDeTabla(qsizetype k) {
    Q_ASSERT(Es(k, "TABLE"_L1));
    tipo_ = tipo_ == Tipo::Crea ? Tipo::CreaTabla : Tipo::AlteraTabla;
    nombreTabla_ = Sig(k + 1);
    if (EsEsquemaDbo(nombreTabla_)) nombreTabla_ = Sig(Sig(nombreTabla_ + 1) + 1);
    if (nombreTabla_ < hasta_) {
        tablaPlana_ = NombrePlano(Texto(nombreTabla_));
        temporal_ = tablaPlana_.startsWith(u'#');
        tablaSqlite_ = temporal_ || Tok(nombreTabla_).clase == Clase::Nombre ? Entrecomilla(tablaPlana_)
                                                                             : Texto(nombreTabla_).toString();
    }
    if (temporal_ && tipo_ == Tipo::CreaTabla) antes_.push_back({k, u"TEMP "_s});
    if (tipo_ == Tipo::AlteraTabla) {
        TraduceAccionDeAlter(Sig(nombreTabla_ + 1));
    } else if (tipo_ == Tipo::CreaTabla) {
        if (!EsSimbolo(Sig(nombreTabla_ + 1), u"(")) NoAdmite(QStringLiteral("CREATE TABLE sin columnas"));
    }
}

// ALTER TABLE T ADD c type is SQLite's ADD COLUMN, one column a statement; DROP COLUMN first drops the triggers
// that name the column, and the table's integer and decimal triggers are made again for the columns left.
// Constraints (added, dropped, checked or not) are steps the runner completes; ALTER COLUMN is refused.
void Traductor::TraduceAccionDeAlter(qsizetype accion) {
    if (Es(accion, "ALTER"_L1)) NoAdmite(QStringLiteral("ALTER TABLE ... ALTER COLUMN"));
    if (TraduceRestriccion(accion)) return;
    if (Es(accion, "DROP"_L1) && !Es(Sig(accion + 1), "COLUMN"_L1))
        NoAdmite(QStringLiteral("ALTER TABLE ... DROP %1").arg(Texto(Sig(accion + 1)).toString().toUpper()));
    if (Es(accion, "DROP"_L1)) {
        // SQLite will not drop a column a trigger names: the column's own triggers go first, by their names and by
        // the names files made before the names' '_' were doubled have.
        const QString columna = NombrePlano(Texto(Sig(Sig(accion + 1) + 1)));
        for (const auto& [tabla, col] :
             {std::pair{ParteDeDisparador(tablaPlana_), ParteDeDisparador(columna)}, std::pair{tablaPlana_, columna}})
            for (const QString& nombre :
                 {u"tsql_n_"_s + tabla + u"_i"_s, u"tsql_n_"_s + tabla + u"_u"_s,
                  u"tsql_n_"_s + tabla + u'_' + col + u"_i"_s, u"tsql_n_"_s + tabla + u'_' + col + u"_u"_s,
                  u"tsql_f_"_s + tabla + u'_' + col + u"_i"_s, u"tsql_f_"_s + tabla + u'_' + col + u"_u"_s,
                  u"tsql_d_"_s + tabla + u'_' + col})
                previas << u"DROP TRIGGER IF EXISTS "_s + Entrecomilla(nombre);
        previas.removeDuplicates();
        rehaceTipos = tablaPlana_;
    }
    if (Es(accion, "ADD"_L1)) {
        columnaAlterEn_ = Es(Sig(accion + 1), "COLUMN"_L1) ? Sig(Sig(accion + 1) + 1) : Sig(accion + 1);
        // SQLite adds one column a statement.
        int nivel = 0;
        for (qsizetype j = accion; j < hasta_; ++j) {
            if (EsSimbolo(j, u"(")) ++nivel;
            if (EsSimbolo(j, u")")) --nivel;
            if (nivel == 0 && EsSimbolo(j, u",")) NoAdmite(QStringLiteral("varias columnas en un ALTER TABLE ADD"));
        }
        // "ADD COLUMN" is SQLite's; the server writes ADD alone.
        if (!Es(Sig(accion + 1), "COLUMN"_L1)) antes_.push_back({Sig(accion + 1), u"COLUMN "_s});
    }
}

}  // namespace tsql
