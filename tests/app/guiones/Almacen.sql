USE [TIENDA]
GO
/****** Object:  UserDefinedDataType [dbo].[tipoCodigo]    Script Date: 12/13/2026 9:41:07 AM ******/
CREATE TYPE [dbo].[tipoCodigo] FROM [nchar](5) NOT NULL
GO
EXEC sp_addtype N'tipoTelefono', N'nvarchar(24)', N'null'
GO
IF EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N'[dbo].[Ventas por Categoria]'))
DROP VIEW [dbo].[Ventas por Categoria]
GO
IF EXISTS (SELECT * FROM sys.objects WHERE object_id = OBJECT_ID(N'[dbo].[Detalle Pedidos]') AND type in (N'U'))
DROP TABLE [dbo].[Detalle Pedidos]
GO
if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[Pedidos]') and OBJECTPROPERTY(id, N'IsUserTable') = 1)
drop table [dbo].[Pedidos]
GO
IF OBJECT_ID('dbo.Productos', 'U') IS NOT NULL DROP TABLE dbo.Productos
GO
/****** Object:  Table [dbo].[Categorias]    Script Date: 12/13/2026 9:41:07 AM ******/
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
CREATE TABLE [dbo].[Categorias](
	[IdCategoria] [int] IDENTITY(1,1) NOT NULL,
	[Nombre] [nvarchar](15) NOT NULL,
	[Descripcion] [ntext] NULL,
	[Imagen] [image] NULL,
 CONSTRAINT [PK_Categorias] PRIMARY KEY CLUSTERED 
(
	[IdCategoria] ASC
)WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
GO
CREATE TABLE [dbo].[Clientes](
	[IdCliente] [dbo].[tipoCodigo],
	[Compania] [nvarchar](40) NOT NULL,
	[Ciudad] [nvarchar](15) NULL,
	[Telefono] [tipoTelefono],
 CONSTRAINT [PK_Clientes] PRIMARY KEY CLUSTERED ([IdCliente] ASC) ON [PRIMARY]
) ON [PRIMARY]
GO
CREATE TABLE "dbo"."Transportistas" (
	"IdTransportista" "int" IDENTITY (1, 1) NOT NULL ,
	"Compania" nvarchar (40) NOT NULL ,
	"Telefono" nvarchar (24) NULL ,
	CONSTRAINT "PK_Transportistas" PRIMARY KEY  CLUSTERED ("IdTransportista")
)
GO
CREATE TABLE [dbo].[Productos](
	[IdProducto] [int] IDENTITY(1,1) NOT NULL,
	[Nombre] [nvarchar](40) NOT NULL,
	[IdCategoria] [int] NULL,
	[PrecioUnidad] [money] NULL,
	[Suspendido] [bit] NOT NULL,
 CONSTRAINT [PK_Productos] PRIMARY KEY CLUSTERED ([IdProducto] ASC)
 WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]
) ON [PRIMARY]
GO
CREATE TABLE [dbo].[Pedidos](
	[IdPedido] [int] IDENTITY(1,1) NOT NULL,
	[IdCliente] [nchar](5) NULL,
	[IdTransportista] [int] NULL,
	[FechaPedido] [datetime] NULL,
	[Flete] [money] NULL,
 CONSTRAINT [PK_Pedidos] PRIMARY KEY CLUSTERED ([IdPedido] ASC) ON [PRIMARY]
) ON [PRIMARY]
GO
CREATE TABLE [dbo].[Detalle Pedidos](
	[IdPedido] [int] NOT NULL,
	[IdProducto] [int] NOT NULL,
	[PrecioUnidad] [money] NOT NULL,
	[Cantidad] [smallint] NOT NULL,
	[Descuento] [real] NOT NULL,
 CONSTRAINT [PK_Detalle_Pedidos] PRIMARY KEY CLUSTERED ([IdPedido] ASC, [IdProducto] ASC)
 WITH (PAD_INDEX = OFF, IGNORE_DUP_KEY = OFF) ON [PRIMARY]
) ON [PRIMARY]
GO
/****** Object:  Index [Nombre]    Script Date: 12/13/2026 9:41:07 AM ******/
CREATE NONCLUSTERED INDEX [Nombre] ON [dbo].[Categorias] ([Nombre] ASC)
WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, SORT_IN_TEMPDB = OFF, DROP_EXISTING = OFF, ONLINE = OFF, ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON) ON [PRIMARY]
GO
CREATE NONCLUSTERED INDEX [Nombre] ON [dbo].[Productos] ([Nombre] ASC) WITH FILLFACTOR = 90 ON [PRIMARY]
GO
CREATE INDEX "Ciudad" ON "dbo"."Clientes"("Ciudad")
GO
/****** Object:  View [dbo].[Ventas por Categoria] ******/
CREATE VIEW [dbo].[Ventas por Categoria] AS
SELECT C.Nombre AS Categoria,
       SUM(CONVERT(money, D.PrecioUnidad * D.Cantidad * (1 - D.Descuento))) AS Ventas
FROM [dbo].[Categorias] C
INNER JOIN [dbo].[Productos] P ON P.IdCategoria = C.IdCategoria
INNER JOIN [dbo].[Detalle Pedidos] D ON D.IdProducto = P.IdProducto
GROUP BY C.Nombre
GO
/****** Object:  StoredProcedure [dbo].[Pedidos del Cliente] ******/
CREATE PROCEDURE [dbo].[Pedidos del Cliente] @IdCliente nchar(5)
AS
SELECT IdPedido, FechaPedido FROM Pedidos WHERE IdCliente = @IdCliente ORDER BY IdPedido
GO
PRINT 'Cargando los datos'
GO
SET IDENTITY_INSERT [dbo].[Categorias] ON
INSERT [dbo].[Categorias] ([IdCategoria], [Nombre], [Descripcion], [Imagen]) VALUES (1, N'Bebidas', N'Gaseosas, café, té', 0x151C2F00020000000D000E0014002100FFFFFFFF4269746D617020496D616765)
INSERT [dbo].[Categorias] ([IdCategoria], [Nombre], [Descripcion], [Imagen]) VALUES (2, N'Condimentos', N'Salsas y especias', 0x)
INSERT [dbo].[Categorias] ([IdCategoria], [Nombre], [Descripcion], [Imagen]) VALUES (5, N'Lácteos', N'Quesos', NULL)
SET IDENTITY_INSERT [dbo].[Categorias] OFF
GO
INSERT INTO Categorias (Nombre, Descripcion) VALUES (N'Granos', N'Panes, galletas, pastas')
GO
INSERT "Transportistas" VALUES(N'Correo Rápido', N'(011) 4555-9831')
INSERT "Transportistas" VALUES(N'Envíos Unidos', N'(011) 4555-3199')
GO
INSERT [dbo].[Clientes] ([IdCliente], [Compania], [Ciudad], [Telefono]) VALUES (N'ALFKI', N'Almacén Alfaro', N'Córdoba', N'0351-4074321')
INSERT [dbo].[Clientes] ([IdCliente], [Compania], [Ciudad], [Telefono]) VALUES (N'BOLID', N'Bolívar Hnos.', N'Rosario', NULL)
INSERT [dbo].[Clientes] ([IdCliente], [Compania], [Ciudad]) VALUES (N'PEÑAS', N'Peñas del Sur', N'Córdoba')
GO
SET IDENTITY_INSERT [dbo].[Productos] ON
INSERT [dbo].[Productos] ([IdProducto], [Nombre], [IdCategoria], [PrecioUnidad], [Suspendido]) VALUES (1, N'Té verde', 1, $18.00, 0)
INSERT [dbo].[Productos] ([IdProducto], [Nombre], [IdCategoria], [PrecioUnidad], [Suspendido]) VALUES (2, N'Café molido', 1, $19.50, 0)
INSERT [dbo].[Productos] ([IdProducto], [Nombre], [IdCategoria], [PrecioUnidad], [Suspendido]) VALUES (3, N'Salsa picante', 2, 10.0000, 1)
INSERT [dbo].[Productos] ([IdProducto], [Nombre], [IdCategoria], [PrecioUnidad], [Suspendido]) VALUES (4, N'Queso de cabra', 5, $21.35, 0)
INSERT [dbo].[Productos] ([IdProducto], [Nombre], [IdCategoria], [PrecioUnidad], [Suspendido]) VALUES (7, N'Pan de campo', 6, $7.00, 0)
SET IDENTITY_INSERT [dbo].[Productos] OFF
GO
set dateformat mdy
go
ALTER TABLE [dbo].[Pedidos] NOCHECK CONSTRAINT ALL
GO
SET IDENTITY_INSERT [dbo].[Pedidos] ON
INSERT [dbo].[Pedidos] ([IdPedido], [IdCliente], [IdTransportista], [FechaPedido], [Flete]) VALUES (10248, N'ALFKI', 1, '7/4/1996', 32.38)
INSERT [dbo].[Pedidos] ([IdPedido], [IdCliente], [IdTransportista], [FechaPedido], [Flete]) VALUES (10249, N'BOLID', 2, '7/5/1996', 11.61)
INSERT [dbo].[Pedidos] ([IdPedido], [IdCliente], [IdTransportista], [FechaPedido], [Flete]) VALUES (10250, N'PEÑAS', 2, CAST(N'1996-07-08T00:00:00.000' AS DateTime), 65.83)
INSERT [dbo].[Pedidos] ([IdPedido], [IdCliente], [IdTransportista], [FechaPedido], [Flete]) VALUES (10251, N'ALFKI', 1, '12/25/1996', $41.34)
SET IDENTITY_INSERT [dbo].[Pedidos] OFF
GO
INSERT [dbo].[Detalle Pedidos] ([IdPedido], [IdProducto], [PrecioUnidad], [Cantidad], [Descuento]) VALUES (10248, 1, 18.0000, 12, 0)
INSERT [dbo].[Detalle Pedidos] ([IdPedido], [IdProducto], [PrecioUnidad], [Cantidad], [Descuento]) VALUES (10248, 3, 10.0000, 10, 0)
INSERT [dbo].[Detalle Pedidos] ([IdPedido], [IdProducto], [PrecioUnidad], [Cantidad], [Descuento]) VALUES (10249, 2, 19.5000, 9, 0)
INSERT [dbo].[Detalle Pedidos] ([IdPedido], [IdProducto], [PrecioUnidad], [Cantidad], [Descuento]) VALUES (10249, 4, 21.3500, 40, 0.1)
INSERT [dbo].[Detalle Pedidos] ([IdPedido], [IdProducto], [PrecioUnidad], [Cantidad], [Descuento]) VALUES (10250, 7, 7.0000, 10, 0)
INSERT [dbo].[Detalle Pedidos] ([IdPedido], [IdProducto], [PrecioUnidad], [Cantidad], [Descuento]) VALUES (10250, 1, 18.0000, 35, 0.25)
INSERT [dbo].[Detalle Pedidos] ([IdPedido], [IdProducto], [PrecioUnidad], [Cantidad], [Descuento]) VALUES (10251, 4, 21.3500, 6, 0)
GO
ALTER TABLE [dbo].[Pedidos] CHECK CONSTRAINT ALL
GO
ALTER TABLE [dbo].[Pedidos]  WITH NOCHECK ADD  CONSTRAINT [FK_Pedidos_Clientes] FOREIGN KEY([IdCliente])
REFERENCES [dbo].[Clientes] ([IdCliente])
GO
ALTER TABLE [dbo].[Pedidos] CHECK CONSTRAINT [FK_Pedidos_Clientes]
GO
IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE object_id = OBJECT_ID(N'[dbo].[FK_Pedidos_Transportistas]') AND parent_object_id = OBJECT_ID(N'[dbo].[Pedidos]'))
ALTER TABLE [dbo].[Pedidos]  WITH CHECK ADD  CONSTRAINT [FK_Pedidos_Transportistas] FOREIGN KEY([IdTransportista])
REFERENCES [dbo].[Transportistas] ([IdTransportista])
GO
IF  EXISTS (SELECT * FROM sys.foreign_keys WHERE object_id = OBJECT_ID(N'[dbo].[FK_Pedidos_Transportistas]') AND parent_object_id = OBJECT_ID(N'[dbo].[Pedidos]'))
ALTER TABLE [dbo].[Pedidos] CHECK CONSTRAINT [FK_Pedidos_Transportistas]
GO
IF NOT EXISTS (SELECT * FROM sys.foreign_keys WHERE object_id = OBJECT_ID(N'[dbo].[FK_Detalle_Pedidos_Pedidos]') AND parent_object_id = OBJECT_ID(N'[dbo].[Detalle Pedidos]'))
ALTER TABLE [dbo].[Detalle Pedidos]  WITH CHECK ADD  CONSTRAINT [FK_Detalle_Pedidos_Pedidos] FOREIGN KEY([IdPedido])
REFERENCES [dbo].[Pedidos] ([IdPedido])
GO
IF NOT EXISTS (SELECT * FROM sys.check_constraints WHERE object_id = OBJECT_ID(N'[dbo].[CK_Cantidad]') AND parent_object_id = OBJECT_ID(N'[dbo].[Detalle Pedidos]'))
ALTER TABLE [dbo].[Detalle Pedidos]  WITH CHECK ADD  CONSTRAINT [CK_Cantidad] CHECK  (([Cantidad]>(0)))
GO
IF NOT EXISTS (SELECT * FROM dbo.sysobjects WHERE id = OBJECT_ID(N'[DF_Detalle_Pedidos_Descuento]') AND type = 'D')
BEGIN
ALTER TABLE [dbo].[Detalle Pedidos] ADD  CONSTRAINT [DF_Detalle_Pedidos_Descuento]  DEFAULT ((0)) FOR [Descuento]
END
GO
IF NOT EXISTS (SELECT * FROM sys.objects WHERE object_id = OBJECT_ID(N'[dbo].[DF_Productos_Suspendido]') AND type = 'D')
BEGIN
ALTER TABLE [dbo].[Productos] ADD  CONSTRAINT [DF_Productos_Suspendido]  DEFAULT ((0)) FOR [Suspendido]
END
GO
IF NOT EXISTS (SELECT * FROM sys.check_constraints WHERE object_id = OBJECT_ID(N'[dbo].[CK_Productos_PrecioUnidad]') AND parent_object_id = OBJECT_ID(N'[dbo].[Productos]'))
ALTER TABLE [dbo].[Productos]  WITH CHECK ADD  CONSTRAINT [CK_Productos_PrecioUnidad] CHECK  (([PrecioUnidad]>=(0)))
GO
UPDATE STATISTICS [dbo].[Pedidos]
GO
CHECKPOINT
GO
