CREATE TABLE "Detalle Pedidos" (
	"IdPedido" int NOT NULL,
	"Descuento" real NOT NULL CONSTRAINT "DF_Detalle_Pedidos_Descuento" DEFAULT (((0))),
 CONSTRAINT "PK_Detalle_Pedidos" PRIMARY KEY  ("IdPedido" ASC, "IdProducto" ASC)
 , CONSTRAINT "FK_Detalle_Pedidos_Pedidos" FOREIGN KEY ("IdPedido") REFERENCES "Pedidos" ("IdPedido"), CONSTRAINT "CK_Cantidad" CHECK ((("Cantidad">(0)))))