IF NOT EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N'[dbo].[V]'))
EXEC dbo.sp_executesql @statement = N'CREATE VIEW [dbo].[V] AS SELECT a, ''x'' AS b FROM T'
EXEC ('INSERT INTO T VALUES (2)')
CREATE TABLE P (Id int IDENTITY(1,1) NOT FOR REPLICATION NOT NULL PRIMARY KEY, g uniqueidentifier ROWGUIDCOL DEFAULT (NEWID()), t AS (Id * 2) PERSISTED, n nvarchar(max), d datetime2(7))
SELECT @@ROWCOUNT, @@ERROR, @@TRANCOUNT