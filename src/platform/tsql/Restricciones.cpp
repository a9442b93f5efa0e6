// ALTER TABLE's constraints: added (PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK, DEFAULT ... FOR), dropped, checked or
// not. SQLite cannot change a table's constraints, so the statement becomes a step the runner completes by making
// the table again; here it is read, and the constraint written as SQLite declares it.
#include "Errores.h"
#include "Palabras.h"
#include "Traductor.h"

using namespace Qt::StringLiterals;

namespace tsql {

// ALTER TABLE T [WITH CHECK | WITH NOCHECK] ADD [CONSTRAINT name] ...; [WITH CHECK] CHECK | NOCHECK CONSTRAINT
// ALL | name; DROP CONSTRAINT name. True when the action at accion is one of them.
bool Traductor::TraduceRestriccion(qsizetype accion) {
    PasoLote::CambioDeRestriccion& r = restriccion;
    qsizetype k = accion;
    if (Es(k, "WITH"_L1)) {
        if (!Es(Sig(k + 1), "CHECK"_L1) && !Es(Sig(k + 1), "NOCHECK"_L1)) return false;
        r.compruebaFilas = Es(Sig(k + 1), "CHECK"_L1);
        k = Sig(Sig(k + 1) + 1);
    }
    if ((Es(k, "CHECK"_L1) || Es(k, "NOCHECK"_L1)) && Es(Sig(k + 1), "CONSTRAINT"_L1)) {
        r.accion = Es(k, "CHECK"_L1) ? PasoLote::CambioDeRestriccion::Accion::Controla
                                     : PasoLote::CambioDeRestriccion::Accion::NoControla;
        // CHECK CONSTRAINT alone enforces from now on; WITH CHECK reads the rows there too.
        if (k == accion) r.compruebaFilas = false;
        const qsizetype nombre = Sig(Sig(k + 1) + 1);
        if (!Es(nombre, "ALL"_L1) && nombre < hasta_) r.nombre = NombrePlano(Texto(nombre));
    } else if (Es(k, "DROP"_L1) && Es(Sig(k + 1), "CONSTRAINT"_L1)) {
        r.accion = PasoLote::CambioDeRestriccion::Accion::Quita;
        qsizetype nombre = Sig(Sig(k + 1) + 1);
        if (Es(nombre, "IF"_L1) && Es(Sig(nombre + 1), "EXISTS"_L1)) nombre = Sig(Sig(nombre + 1) + 1);
        if (nombre >= hasta_) FallaSintaxis(102, QStringLiteral("Incorrect syntax near the end of the batch."));
        r.nombre = NombrePlano(Texto(nombre));
    } else if (Es(k, "ADD"_L1) &&
               (Es(Sig(k + 1), "CONSTRAINT"_L1) || Es(Sig(k + 1), "PRIMARY"_L1) || Es(Sig(k + 1), "FOREIGN"_L1) ||
                Es(Sig(k + 1), "UNIQUE"_L1) || Es(Sig(k + 1), "CHECK"_L1) || Es(Sig(k + 1), "DEFAULT"_L1))) {
        qsizetype c = Sig(k + 1);
        if (Es(c, "CONSTRAINT"_L1)) {
            r.nombre = NombrePlano(Texto(Sig(c + 1)));
            c = Sig(Sig(c + 1) + 1);
        }
        sqlRestriccion_ = DefinicionDeRestriccion(c, r.nombre);
    } else {
        return false;
    }
    clase = PasoLote::Clase::Restriccion;
    tablaPaso = tablaPlana_;
    definicion = true;
    return true;
}

// A column list "(a ASC, [b])" from the '(' at abre, as SQLite writes it; cierre is left at its ')'.
QString Traductor::ListaDeColumnas(qsizetype abre, qsizetype& cierre) const {
    if (!EsSimbolo(abre, u"(")) FallaSintaxis(102, QStringLiteral("Incorrect syntax near '%1'.").arg(Texto(abre)));
    cierre = Cierre(abre);
    QStringList columnas;
    for (qsizetype j = Sig(abre + 1); j < cierre; j = Sig(j + 1)) {
        if (EsSimbolo(j, u",")) continue;
        if (Es(j, "ASC"_L1) || Es(j, "DESC"_L1))
            columnas.back() += u' ' + Texto(j).toString().toUpper();
        else
            columnas << Entrecomilla(NombrePlano(Texto(j)));
    }
    return u'(' + columnas.join(u", "_s) + u')';
}

// The constraint that begins at k (PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK, DEFAULT), as SQLite declares it under
// its name; CLUSTERED, index options, filegroups and NOT FOR REPLICATION go, as they do on a table made here.
QString Traductor::DefinicionDeRestriccion(qsizetype k, const QString& nombre) {
    PasoLote::CambioDeRestriccion& r = restriccion;
    QString sql = nombre.isEmpty() ? QString() : u"CONSTRAINT "_s + Entrecomilla(nombre) + u' ';
    qsizetype fin = k;
    if ((Es(k, "PRIMARY"_L1) && Es(Sig(k + 1), "KEY"_L1)) || Es(k, "UNIQUE"_L1)) {
        r.clase = Es(k, "UNIQUE"_L1) ? u"UNIQUE"_s : u"PRIMARY KEY"_s;
        qsizetype a = Es(k, "UNIQUE"_L1) ? Sig(k + 1) : Sig(Sig(k + 1) + 1);
        if (Es(a, "CLUSTERED"_L1) || Es(a, "NONCLUSTERED"_L1)) a = Sig(a + 1);
        sql += r.clase + u' ' + ListaDeColumnas(a, fin);
    } else if (Es(k, "FOREIGN"_L1) && Es(Sig(k + 1), "KEY"_L1)) {
        r.clase = u"FOREIGN KEY"_s;
        sql += r.clase + u' ' + ListaDeColumnas(Sig(Sig(k + 1) + 1), fin);
        const qsizetype referencias = Sig(fin + 1);
        if (!Es(referencias, "REFERENCES"_L1)) FallaSintaxis(102, QStringLiteral("Incorrect syntax near 'FOREIGN'."));
        const qsizetype tabla = TrasEsquema(Sig(referencias + 1));
        sql += u" REFERENCES "_s + Entrecomilla(NombrePlano(Texto(tabla)));
        fin = tabla;
        if (EsSimbolo(Sig(tabla + 1), u"(")) sql += u' ' + ListaDeColumnas(Sig(tabla + 1), fin);
        // ON DELETE / ON UPDATE and their actions are SQLite's too.
        for (qsizetype j = Sig(fin + 1);
             Es(j, "ON"_L1) || Es(j, "DELETE"_L1) || Es(j, "UPDATE"_L1) || Es(j, "CASCADE"_L1) || Es(j, "NO"_L1) ||
             Es(j, "ACTION"_L1) || Es(j, "SET"_L1) || Es(j, "NULL"_L1) || Es(j, "DEFAULT"_L1);
             j = Sig(j + 1))
            sql += u' ' + Texto(j).toString().toUpper(), fin = j;
    } else if (Es(k, "CHECK"_L1) || Es(k, "DEFAULT"_L1)) {
        r.clase = Texto(k).toString().toUpper();
        qsizetype a = Sig(k + 1);
        if (Es(a, "NOT"_L1) && Es(Sig(a + 1), "FOR"_L1)) a = Sig(Sig(Sig(a + 1) + 1) + 1);
        fin = EsSimbolo(a, u"(") ? Cierre(a) : EsSimbolo(Sig(a + 1), u"(") ? Cierre(Sig(a + 1)) : a;
        if (a >= hasta_ || fin >= hasta_)
            FallaSintaxis(102, QStringLiteral("Incorrect syntax near the end of the batch."));
        QString expresion;
        TraduceSinDefinicion(a, fin + 1, expresion);
        sql += r.clase + u" ("_s + expresion.trimmed() + u')';
        if (r.clase == u"DEFAULT") {
            const qsizetype para = Sig(fin + 1);
            if (!Es(para, "FOR"_L1) || Sig(para + 1) >= hasta_)
                FallaSintaxis(102, QStringLiteral("Incorrect syntax near the end of the batch."));
            r.columna = NombrePlano(Texto(Sig(para + 1)));
            fin = Sig(para + 1);
            if (Es(Sig(fin + 1), "WITH"_L1) && Es(Sig(Sig(fin + 1) + 1), "VALUES"_L1)) fin = Sig(Sig(fin + 1) + 1);
        }
    } else {
        FallaSintaxis(102, QStringLiteral("Incorrect syntax near '%1'.").arg(Texto(k)));
    }
    // Index options and the filegroup go; a second constraint in the same ADD is not taken.
    for (qsizetype j = Sig(fin + 1); j < hasta_; j = Sig(j + 1)) {
        if (EsSimbolo(j, u",")) NoAdmite(QStringLiteral("varias restricciones en un ALTER TABLE ADD"));
        if (EsSimbolo(j, u"(")) j = Cierre(j);
    }
    return sql;
}

}  // namespace tsql
