/*
  A PRECIOS_ART that gives a list's price only at the first position naming
  it, and 0 at the later ones. The stand-in's own procedure repeats the
  price, which hides whether a caller copies prices between equal lists;
  with this one a caller that does not copy shows 0. Run on a company
  database after erp_company.sql (dependent procedures may exist: the
  signature is unchanged).
*/

SET SQL DIALECT 3;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PRECIOS_ART (
  V_ARTICULO_ID        INTEGER,
  V_SIN_IMPUESTOS      CHAR(1),
  V_PRECIO_EMPRESA_ID1 INTEGER,
  V_PRECIO_EMPRESA_ID2 INTEGER,
  V_PRECIO_EMPRESA_ID3 INTEGER,
  V_PRECIO_EMPRESA_ID4 INTEGER,
  V_PRECIO_EMPRESA_ID5 INTEGER)
RETURNS (
  PRECIO1 NUMERIC(18,6),
  PRECIO2 NUMERIC(18,6),
  PRECIO3 NUMERIC(18,6),
  PRECIO4 NUMERIC(18,6),
  PRECIO5 NUMERIC(18,6))
AS
BEGIN
  PRECIO1 = COALESCE((SELECT P.PRECIO FROM PRECIOS_ARTICULOS P
                      WHERE P.ARTICULO_ID = :V_ARTICULO_ID
                        AND P.PRECIO_EMPRESA_ID = :V_PRECIO_EMPRESA_ID1), 0);
  PRECIO2 = COALESCE((SELECT P.PRECIO FROM PRECIOS_ARTICULOS P
                      WHERE P.ARTICULO_ID = :V_ARTICULO_ID
                        AND P.PRECIO_EMPRESA_ID = :V_PRECIO_EMPRESA_ID2
                        AND :V_PRECIO_EMPRESA_ID2 IS DISTINCT FROM :V_PRECIO_EMPRESA_ID1), 0);
  PRECIO3 = COALESCE((SELECT P.PRECIO FROM PRECIOS_ARTICULOS P
                      WHERE P.ARTICULO_ID = :V_ARTICULO_ID
                        AND P.PRECIO_EMPRESA_ID = :V_PRECIO_EMPRESA_ID3
                        AND :V_PRECIO_EMPRESA_ID3 NOT IN (:V_PRECIO_EMPRESA_ID1,
                                                          :V_PRECIO_EMPRESA_ID2)), 0);
  PRECIO4 = COALESCE((SELECT P.PRECIO FROM PRECIOS_ARTICULOS P
                      WHERE P.ARTICULO_ID = :V_ARTICULO_ID
                        AND P.PRECIO_EMPRESA_ID = :V_PRECIO_EMPRESA_ID4
                        AND :V_PRECIO_EMPRESA_ID4 NOT IN (:V_PRECIO_EMPRESA_ID1,
                                                          :V_PRECIO_EMPRESA_ID2,
                                                          :V_PRECIO_EMPRESA_ID3)), 0);
  PRECIO5 = COALESCE((SELECT P.PRECIO FROM PRECIOS_ARTICULOS P
                      WHERE P.ARTICULO_ID = :V_ARTICULO_ID
                        AND P.PRECIO_EMPRESA_ID = :V_PRECIO_EMPRESA_ID5
                        AND :V_PRECIO_EMPRESA_ID5 NOT IN (:V_PRECIO_EMPRESA_ID1,
                                                          :V_PRECIO_EMPRESA_ID2,
                                                          :V_PRECIO_EMPRESA_ID3,
                                                          :V_PRECIO_EMPRESA_ID4)), 0);
  SUSPEND;
END^

SET TERM ; ^
