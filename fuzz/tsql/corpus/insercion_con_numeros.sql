INSERT INTO VENTAS (Importe, Cantidad, Fecha, Nombre) VALUES (12.50, 3, '20241226 10:30', N'x''y')
UPDATE VENTAS SET Cantidad = Cantidad + 1, Importe = .5 WHERE Importe > 10 AND Nombre LIKE 'x%'
INSERT INTO T (A) SELECT TOP 2 B * 3 FROM S ORDER BY 1 DESC
DELETE TOP (5) FROM T WHERE A IN (1, 2.5, 0x1F, $20.00, 1e3)
