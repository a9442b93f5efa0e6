-- The demo statistics database "TK_ESTADISTICAS", as SQL Server takes it: its own settings table, from which the
-- start-up takes the command time-out. Load it with PavenkoSql (or the server's sqlcmd) into an empty database:
--   PavenkoSql -S DEMOSRV -d TK_ESTADISTICAS -b -i estadisticas.sql
SET NOCOUNT ON;
GO
CREATE TABLE TA_CONFIGURACION (
    Clave varchar(100) NOT NULL PRIMARY KEY,
    Valor varchar(255),
    ValorAux varchar(255),
    Grupo varchar(50),
    PoliticaNegocio bit NOT NULL DEFAULT 0
);
GO

INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, Grupo, PoliticaNegocio) VALUES
    ('TIMEOUT', '120', '', 'BaseDeDatos', 0),
    ('ULTIMADEPURACION', '', '', 'Mantenimiento', 0);
GO
